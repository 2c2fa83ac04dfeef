# fendra_translation_table(<target> <function> <ts file>...): compiles the translations of the .ts
# files (each translations/fendra_<language>.ts) into <target> as tables, which <function>() gives
# (see src/platform/toolkit/translation_table.h). They are made again whenever a .ts file changes.
include_guard(GLOBAL)
set(FENDRA_TS_TO_TABLE ${CMAKE_CURRENT_LIST_DIR}/ts_to_table.cmake)

function(fendra_translation_table target function)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${function}.cpp)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DFUNCTION=${function} "-DTS_FILES=${ARGN}"
                             -P ${FENDRA_TS_TO_TABLE}
                     DEPENDS ${ARGN} ${FENDRA_TS_TO_TABLE} VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
