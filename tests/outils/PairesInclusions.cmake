# Fails when two classes of src include each other, and names each such pair with the include of each side. A class
# is its header with its source (A.h and A.cpp); an include is read as written, from src or from the file's own
# folder. Two classes that need each other are one concept split in two, or share something that belongs below both.
#
# usage: cmake -DSOURCES=<the src folder> -P PairesInclusions.cmake
cmake_minimum_required(VERSION 3.25)

get_filename_component(SOURCES "${SOURCES}" ABSOLUTE)
file(GLOB_RECURSE fichiers RELATIVE "${SOURCES}" "${SOURCES}/*.h" "${SOURCES}/*.cpp")
set(pas "")
foreach(fichier IN LISTS fichiers)
    get_filename_component(dossier "${fichier}" DIRECTORY)
    string(REGEX REPLACE "\\.(h|cpp)$" "" de "${fichier}")
    file(STRINGS "${SOURCES}/${fichier}" lignes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(ligne IN LISTS lignes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" inclus "${ligne}")
        if(EXISTS "${SOURCES}/${inclus}")
            set(trouve "${inclus}")
        elseif(dossier AND EXISTS "${SOURCES}/${dossier}/${inclus}")
            set(trouve "${dossier}/${inclus}")
        else()
            # Generated, or outside src.
            continue()
        endif()
        string(REGEX REPLACE "\\.(h|cpp)$" "" vers "${trouve}")
        if(NOT vers STREQUAL de AND NOT "${de}>${vers}" IN_LIST pas)
            list(APPEND pas "${de}>${vers}")
            # The first include that makes the step, to name it.
            string(MAKE_C_IDENTIFIER "${de}>${vers}" cle)
            set(par_${cle} "${fichier} inclut ${inclus}")
        endif()
    endforeach()
endforeach()

set(paires "")
foreach(un IN LISTS pas)
    string(REPLACE ">" ";" bouts "${un}")
    list(GET bouts 0 de)
    list(GET bouts 1 vers)
    # Each pair is seen from both sides: named once, from the side that sorts first.
    if("${vers}>${de}" IN_LIST pas AND de STRLESS vers)
        string(MAKE_C_IDENTIFIER "${de}>${vers}" aller)
        string(MAKE_C_IDENTIFIER "${vers}>${de}" retour)
        list(APPEND paires "${de} <-> ${vers}\n  ${par_${aller}}\n  ${par_${retour}}")
    endif()
endforeach()

list(LENGTH fichiers nombre)
if(NOT paires)
    message(STATUS "Aucune paire de classes qui s'incluent (${nombre} fichiers lus)")
    return()
endif()
list(SORT paires)
list(JOIN paires "\n" details)
# Printed as it stands (an error message would be wrapped), then the failure.
message(NOTICE "Classes qui s'incluent l'une l'autre :\n${details}")
message(FATAL_ERROR "Des classes de src s'incluent l'une l'autre")
