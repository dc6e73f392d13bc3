# What the Windows build of the application uses besides Qt, under the target names the Linux build finds.
# ZENDARO_WINDOWS_DEPENDANCES: the folder outils/windows/dependances.sh built (SQLite there; Qt is found through
# its toolchain file).
set(ZENDARO_WINDOWS_DEPENDANCES "" CACHE PATH "Qt and SQLite built for Windows (outils/windows/dependances.sh)")
if(NOT EXISTS "${ZENDARO_WINDOWS_DEPENDANCES}/sqlite/lib/libsqlite3.dll.a")
    message(FATAL_ERROR "ZENDARO_WINDOWS_DEPENDANCES must name the folder made by outils/windows/dependances.sh")
endif()

# SQLite, as sqlite3.dll.
add_library(SQLite::SQLite3 SHARED IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
    IMPORTED_LOCATION "${ZENDARO_WINDOWS_DEPENDANCES}/sqlite/bin/sqlite3.dll"
    IMPORTED_IMPLIB "${ZENDARO_WINDOWS_DEPENDANCES}/sqlite/lib/libsqlite3.dll.a"
    INTERFACE_INCLUDE_DIRECTORIES "${ZENDARO_WINDOWS_DEPENDANCES}/sqlite/include"
    # sqlite3_temp_directory is data in the DLL.
    INTERFACE_COMPILE_DEFINITIONS "SQLITE_API=__declspec(dllimport)")

# Header-only libraries of this machine (Debian's nlohmann-json3-dev, libboost-dev, qcoro-qt6-dev). Their folders
# are linked one by one into the build folder: /usr/include itself would put the Linux C library's headers before
# MinGW's.
set(_entetes ${CMAKE_BINARY_DIR}/entetes_hote)
foreach(dossier nlohmann boost qcoro6)
    if(NOT EXISTS /usr/include/${dossier})
        message(FATAL_ERROR "/usr/include/${dossier} is missing (./zendaro.sh deps installs it)")
    endif()
    file(MAKE_DIRECTORY ${_entetes})
    file(CREATE_LINK /usr/include/${dossier} ${_entetes}/${dossier} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_entetes})
add_library(Boost::headers INTERFACE IMPORTED)
set_target_properties(Boost::headers PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${_entetes})
# QCoro: only its header-only part (tasks, signals, futures); its compiled libraries are not built for Windows.
add_library(QCoro6::Core INTERFACE IMPORTED)
set_target_properties(QCoro6::Core PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_entetes}/qcoro6;${_entetes}/qcoro6/qcoro;${_entetes}/qcoro6/QCoro"
    INTERFACE_LINK_LIBRARIES Qt6::Core)
add_library(QCoro6::Network INTERFACE IMPORTED)
set_target_properties(QCoro6::Network PROPERTIES INTERFACE_LINK_LIBRARIES "QCoro6::Core;Qt6::Network")
