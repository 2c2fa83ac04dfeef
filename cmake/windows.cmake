# The Windows program, Fendra.scr: the platform-free rooms from their own lists, and for every room
# that has a host behind it the Win32 back end (the win32_ files) instead of the Qt/X11 one. Included
# by the top-level list when the toolchain targets Windows; the Linux build never reads it.

# Windows 7 and later: the calls the back ends make are all there.
add_compile_definitions(WINVER=0x0601 _WIN32_WINNT=0x0601 UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(src ${PROJECT_SOURCE_DIR}/src)
set(platform ${src}/platform)

# The basics; the frames' page is the system's virtual memory, and a set of files is replaced through
# the system's own moves, journaled as on Linux (the Wayland session's lock has no use here).
add_library(fendra_base STATIC ${platform}/base/error.cpp ${platform}/base/numbers.cpp ${platform}/base/frame_pages.cpp
            ${platform}/base/win32_frame_page_memory.cpp ${platform}/base/image.cpp ${platform}/base/win32_text.cpp
            ${platform}/base/process_end.cpp ${platform}/base/win32_file_replacement.cpp
            ${platform}/base/replacement_journal.cpp ${platform}/base/win32_journal_files.cpp)
target_include_directories(fendra_base PUBLIC ${src})

# The named system calls are the system's own.
add_library(fendra_system STATIC ${platform}/system/win32_system.cpp ${platform}/system/win32_system_profile.cpp
            ${platform}/system/win32_system_shell.cpp ${platform}/system/profile_file.cpp
            ${platform}/system/win32_profile_file_read.cpp)
target_link_libraries(fendra_system PUBLIC fendra_base PRIVATE comdlg32 shell32 user32 kernel32)

# Our DirectX subset, the pixel engine and the BMP reader beneath it, and the platform-free rooms build
# from their own lists. (The metafile player is Qt's painter; Windows plays metafiles itself.)
add_subdirectory(${platform}/pixels ${CMAKE_BINARY_DIR}/platform/pixels)
add_subdirectory(${platform}/bmp ${CMAKE_BINARY_DIR}/platform/bmp)
add_subdirectory(${platform}/dx ${CMAKE_BINARY_DIR}/platform/dx)
add_subdirectory(${src}/process ${CMAKE_BINARY_DIR}/process)
add_subdirectory(${src}/render ${CMAKE_BINARY_DIR}/render)
add_subdirectory(${src}/startup ${CMAKE_BINARY_DIR}/startup)
add_subdirectory(${src}/preview ${CMAKE_BINARY_DIR}/preview)
add_subdirectory(${src}/dialog ${CMAKE_BINARY_DIR}/dialog)

# The settings; the defaults of the X screen-saver daemon's hack (its prepared pictures) have no
# use on Windows.
add_library(fendra_settings STATIC ${src}/settings/settings.cpp)
target_link_libraries(fendra_settings PUBLIC fendra_base PRIVATE fendra_system)

# Pictures through the system's own picture reader, imaging component and metafile player, after the
# same checks and walks as on Linux (the platform-free files beside the Qt loader, and the metafile
# room's header and record walk). The PNG walk inflates with zlib, linked in.
find_library(FENDRA_ZLIB NAMES libz.a z REQUIRED)
add_library(fendra_pictures STATIC ${platform}/pictures/win32_wic_reader.cpp ${platform}/pictures/win32_picture_loader.cpp
            ${platform}/pictures/win32_ole_reader.cpp ${platform}/pictures/win32_metafile_player.cpp
            ${platform}/pictures/win32_dib.cpp ${platform}/pictures/picture_checks.cpp
            ${platform}/pictures/pre_readers.cpp ${platform}/pictures/jpeg_walk.cpp ${platform}/metafile/wmf_walk.cpp
            ${platform}/metafile/wmf_scan_cost.cpp
            ${platform}/pictures/win32_picture_saver.cpp ${platform}/pictures/bmp_encoder.cpp)
target_link_libraries(fendra_pictures PUBLIC fendra_base PRIVATE fendra_bmp ${FENDRA_ZLIB} windowscodecs oleaut32 ole32 uuid gdi32)

# The built-in pictures: their files' bytes compiled in, read by the system's imaging component.
set(asset_files object1.bmp object2.bmp background1.jpg background2.jpg background3.jpg panel.bmp marker_on.jpg
    marker_off.jpg preview.jpg icon.ico pointer.cur)
list(TRANSFORM asset_files PREPEND ${PROJECT_SOURCE_DIR}/assets/)
set(embedded_assets ${CMAKE_BINARY_DIR}/embedded_assets.cpp)
add_custom_command(OUTPUT ${embedded_assets}
                   COMMAND ${CMAKE_COMMAND} -DOUTPUT=${embedded_assets} "-DFILES=${asset_files}"
                           -P ${PROJECT_SOURCE_DIR}/cmake/embed_files.cmake
                   DEPENDS ${asset_files} ${PROJECT_SOURCE_DIR}/cmake/embed_files.cmake VERBATIM)
add_library(fendra_assets STATIC ${PROJECT_SOURCE_DIR}/assets/win32_builtin_pictures.cpp ${embedded_assets})
target_include_directories(fendra_assets PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(fendra_assets PUBLIC fendra_base PRIVATE fendra_pictures)

# The toolkit: its process services, the forms' windows and controls, the still window of the preview
# and the GDI drawing calls into persistent images, over Win32.
add_library(fendra_toolkit STATIC ${platform}/toolkit/win32_toolkit.cpp ${platform}/toolkit/window_toolkit.cpp ${platform}/toolkit/win32_still_window.cpp
            ${platform}/toolkit/win32_picture_paint.cpp ${platform}/toolkit/win32_controls.cpp
            ${platform}/toolkit/win32_form.cpp ${platform}/toolkit/win32_picture_box.cpp ${platform}/toolkit/win32_probe.cpp ${platform}/toolkit/win32_gdi.cpp ${platform}/toolkit/gdi.cpp
            ${platform}/toolkit/control.cpp ${platform}/toolkit/form.cpp)
target_link_libraries(fendra_toolkit PUBLIC fendra_base fendra_system PRIVATE user32 gdi32 kernel32 shell32)
# The program's texts in the user's interface language: every translations/fendra_<language>.ts, as
# the Linux program has them, compiled in as tables (there is no Qt translator here).
include(${PROJECT_SOURCE_DIR}/cmake/translation_table.cmake)
file(GLOB fendra_ts_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/translations/fendra_*.ts)
set(FENDRA_TS_FILES ${fendra_ts_files} CACHE INTERNAL "The program's translations")
target_sources(fendra_toolkit PRIVATE ${platform}/toolkit/language.cpp ${platform}/toolkit/translation_table.cpp
               ${platform}/toolkit/win32_language.cpp)
fendra_translation_table(fendra_toolkit CompiledTranslations ${FENDRA_TS_FILES})

# The saver's display: a top-most window that GDI draws the frames into.
add_library(fendra_display STATIC ${platform}/display/win32_full_screen_window.cpp ${platform}/display/win32_frame_painter.cpp
            ${platform}/display/win32_refresh_timer.cpp ${platform}/display/frame_rate_figures.cpp ${platform}/display/frame_trace.cpp ${platform}/display/window_scaler.cpp ${platform}/display/window_scaler_avx2.cpp)
target_link_libraries(fendra_display PUBLIC fendra_base PRIVATE user32 gdi32 dwmapi)

# The saver: its logic and its full-screen window (the X daemon's hack is a Linux role).
add_library(fendra_saver STATIC ${src}/saver/sprites.cpp ${src}/saver/main_loop.cpp ${src}/saver/exit_request.cpp
            ${src}/saver/real_render_calls.cpp ${src}/saver/saver_mode.cpp)
target_link_libraries(fendra_saver PUBLIC fendra_process fendra_settings fendra_render fendra_display fendra_base)

# Its icon, version and name as Explorer, the screen-saver settings (the description string, 1) and
# the list of installed programs show them.
enable_language(RC)
configure_file(${src}/fendra.rc.in ${CMAKE_BINARY_DIR}/fendra.rc @ONLY)
add_executable(Fendra ${src}/main_windows.cpp ${CMAKE_BINARY_DIR}/fendra.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/fendra.rc PROPERTIES OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/assets/icon.ico)
target_include_directories(Fendra PRIVATE ${PROJECT_SOURCE_DIR}/assets)
set_target_properties(Fendra PROPERTIES OUTPUT_NAME Fendra SUFFIX .scr)
# A screen saver is a GUI program: no console window opens when the system starts it.
target_link_options(Fendra PRIVATE -mwindows -municode)
target_link_libraries(Fendra PRIVATE fendra_startup fendra_preview fendra_dialog fendra_saver fendra_render fendra_settings fendra_toolkit
                      fendra_system fendra_base)

# The tests' stand-in for the display-settings window that holds the preview (a console program, so
# that the tests read what it writes).
add_executable(preview_host ${PROJECT_SOURCE_DIR}/tests/e2e/windows/preview_host.cpp)
# And one that lists the windows' texts (the dialog's controls are not X windows under Wine).
add_executable(window_texts ${PROJECT_SOURCE_DIR}/tests/e2e/windows/window_texts.cpp)

# The unit tests of the platform-free rooms, cross-built and run under Wine (the toolchain's emulator):
# the same tests as on Linux, one CTest test per test program.
if(FENDRA_TESTS)
  enable_testing()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  # Debian's googletest package holds the sources; they name their targets GTest::gtest and the rest.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # The test lists discover their cases by running the program, which here would mean Wine at build
  # time; each program is one test instead.
  function(gtest_discover_tests target)
    add_test(NAME ${target} COMMAND ${target})
  endfunction()
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/fakes ${CMAKE_BINARY_DIR}/tests/fakes)
  foreach(room platform/pixels platform/bmp platform/dx platform/pictures/seam render process startup saver settings platform/base
               platform/system platform/toolkit preview dialog dialog_apply)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/${room} ${CMAKE_BINARY_DIR}/tests/${room})
  endforeach()
  # The built-in pictures as the Windows program reads them (the Qt readers' tests stay on Linux).
  add_executable(win32_assets_tests ${PROJECT_SOURCE_DIR}/tests/assets/win32_builtin_pictures_test.cpp)
  target_link_libraries(win32_assets_tests PRIVATE fendra_assets GTest::gtest_main)
  gtest_discover_tests(win32_assets_tests)
  # The language the program speaks and its translations' tables (the Qt translator's tests stay on Linux).
  include(${PROJECT_SOURCE_DIR}/tests/platform/toolkit/language_tests.cmake)
endif()

# The installer, fendra-setup.exe, where NSIS (makensis) is installed.
find_program(FENDRA_MAKENSIS makensis)
if(FENDRA_MAKENSIS)
  set(setup ${CMAKE_BINARY_DIR}/fendra-setup.exe)
  set(script ${PROJECT_SOURCE_DIR}/packaging/windows/fendra.nsi)
  add_custom_command(OUTPUT ${setup}
                     COMMAND ${FENDRA_MAKENSIS} -V2 -DPROGRAM=$<TARGET_FILE:Fendra> -DOUTFILE=${setup}
                             -DVERSION=${PROJECT_VERSION} -DICON=${PROJECT_SOURCE_DIR}/assets/icon.ico ${script}
                     DEPENDS Fendra ${script} ${PROJECT_SOURCE_DIR}/assets/icon.ico VERBATIM)
  add_custom_target(fendra_setup ALL DEPENDS ${setup})
endif()
