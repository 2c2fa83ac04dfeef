# The language the program speaks, chosen from the session's variables (or Windows' interface
# languages), and the translations compiled into the program: the Qt translator's .qm files on Linux,
# the tables made from the same .ts files for Windows. Included by this folder's list and by the
# Windows build's (cmake/windows.cmake), once.
include_guard(GLOBAL)
include(${PROJECT_SOURCE_DIR}/cmake/translation_table.cmake)
set(here ${CMAKE_CURRENT_LIST_DIR})
set(samples ${here}/sample_translations/fendra_xx.ts ${here}/sample_translations/fendra_yy.ts)
add_executable(language_tests ${here}/language_test.cpp ${here}/translation_table_test.cpp)
target_include_directories(language_tests PRIVATE ${here})
target_link_libraries(language_tests PRIVATE fendra_toolkit GTest::gtest_main)
fendra_translation_table(language_tests SampleTranslations ${samples})
if(NOT WIN32)
  # The Windows program's toolkit carries the tables itself; here they are built beside Qt's, and the
  # sample translations are also compiled by lrelease, so the tests hold both to the same texts.
  target_sources(language_tests PRIVATE ${here}/translation_test.cpp
                 ${PROJECT_SOURCE_DIR}/src/platform/toolkit/translation_table.cpp)
  fendra_translation_table(language_tests CompiledTranslations ${FENDRA_TS_FILES})
  set(sample_qm ${CMAKE_CURRENT_BINARY_DIR}/sample_qm)
  set_source_files_properties(${samples} PROPERTIES OUTPUT_LOCATION ${sample_qm})
  qt_add_lrelease(language_tests TS_FILES ${samples})
  target_compile_definitions(language_tests PRIVATE FENDRA_SAMPLE_QM_DIR="${sample_qm}")
  target_link_libraries(language_tests PRIVATE Qt6::Core)
  # What the tables cannot hold the build refuses, naming it, rather than showing something else.
  foreach(refused "plural:plural forms are not supported" "variants:markup inside a text is not supported")
    string(REGEX MATCH "^[^:]*" name "${refused}")
    string(REGEX REPLACE "^[^:]*:" "" said "${refused}")
    add_test(NAME TsToTableRefuses_${name}
             COMMAND ${CMAKE_COMMAND} -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/refused_${name}.cpp -DFUNCTION=Refused
                     -DTS_FILES=${here}/refused_translations/fendra_${name}.ts -P ${FENDRA_TS_TO_TABLE})
    # CMake wraps a long message where the file's path makes it long: a blank may stand as a line break.
    string(REPLACE " " "[ \n]+" said "${said}")
    set_tests_properties(TsToTableRefuses_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${said}")
  endforeach()
endif()
gtest_discover_tests(language_tests NO_PRETTY_VALUES)
