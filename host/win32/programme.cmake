# The host program Zendaro.exe, linked to the target "app" (the engine library, real or stand-in) defined before.
# Needs ZENDARO_WIN32 (this folder), ZENDARO_VERSION, ZENDARO_NUMERO_BUILD, ZENDARO_ICONE and ZENDARO_WERROR.
add_library(zendaro_win32_options INTERFACE)
target_compile_options(zendaro_win32_options INTERFACE -Wall -Wextra -pedantic $<$<BOOL:${ZENDARO_WERROR}>:-Werror>)
target_compile_definitions(zendaro_win32_options INTERFACE UNICODE _UNICODE _WIN32_WINNT=0x0A00 WINVER=0x0A00 NOMINMAX
    WIN32_LEAN_AND_MEAN)
target_include_directories(zendaro_win32_options INTERFACE ${ZENDARO_WIN32}/../../src/moteur)
# No MinGW runtime DLL to ship beside the programs.
target_link_options(zendaro_win32_options INTERFACE -static $<$<CONFIG:Release>:-s>)

string(REPLACE "." ";" _version "${ZENDARO_VERSION}")
list(GET _version 0 ZENDARO_VERSION_MAJEURE)
list(GET _version 1 ZENDARO_VERSION_MINEURE)
list(GET _version 2 ZENDARO_VERSION_CORRECTIF)
set(ZENDARO_MANIFESTE ${ZENDARO_WIN32}/Zendaro.manifest)
configure_file(${ZENDARO_WIN32}/Zendaro.rc.in ${CMAKE_CURRENT_BINARY_DIR}/Zendaro.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/Zendaro.rc PROPERTIES
    OBJECT_DEPENDS "${ZENDARO_ICONE};${ZENDARO_MANIFESTE}")

add_executable(Zendaro WIN32
    ${ZENDARO_WIN32}/main.cpp
    ${ZENDARO_WIN32}/ApiFenetresWin32.cpp
    ${ZENDARO_WIN32}/MoteurHoteWin32.cpp
    ${ZENDARO_WIN32}/SourcePluginsWin32.cpp
    ${ZENDARO_WIN32}/SystemeHoteWin32.cpp
    ${CMAKE_CURRENT_BINARY_DIR}/Zendaro.rc)
target_link_libraries(Zendaro PRIVATE zendaro_hote_coeur zendaro_win32_options app dwmapi ole32 shell32 advapi32 user32)
target_link_options(Zendaro PRIVATE -municode)
set_target_properties(Zendaro PROPERTIES AUTOMOC OFF)
