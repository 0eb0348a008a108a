# SPDX-License-Identifier: Apache-2.0
# Fails when a source includes against the layers. The program's layers, lowest first:
#   core -> device -> operations -> shell -> pages -> app
#                                -> cli
# The command line (cli) stands beside the window's layers on the operations: it never includes
# shell or pages, and nothing includes it. The program's start (app) is on top: nothing includes it.
# common/ (plain C++ shared with the emulator) includes nothing of src/ or emulator/; the emulator
# includes nothing of src/.
# Every form counts: "layer/x.h", <layer/x.h>, a path relative to the including file ("../shell/x.h"),
# and files in subfolders of a layer.
# Run with -DROOT=<the project's root>; the build runs it whenever a source changes.
cmake_policy(VERSION 3.25)
if(NOT ROOT)
    message(FATAL_ERROR "check_layers: -DROOT=<the project's root> is required")
endif()
set(SRC "${ROOT}/src")
set(layers core device operations shell pages cli app)
set(forbidden_core device operations shell pages cli app)
set(forbidden_device operations shell pages cli app)
set(forbidden_operations shell pages cli app)
set(forbidden_shell pages cli app)
set(forbidden_pages cli app)
set(forbidden_cli shell pages app)
set(forbidden_app "")

# The file an include names, as the compiler would find it: beside the including file first (for
# the quoted form), otherwise under the src folder (the include path every library has). Empty when
# neither holds it: a system or toolkit header.
function(resolve_include directory form name out)
    if(form STREQUAL "\"" AND EXISTS "${directory}/${name}")
        get_filename_component(found "${directory}/${name}" ABSOLUTE)
    elseif(EXISTS "${SRC}/${name}")
        get_filename_component(found "${SRC}/${name}" ABSOLUTE)
    else()
        set(found "")
    endif()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Where a resolved file lies: the src layer's name ("shell"), "src" for src itself, "emulator",
# "common", or "" elsewhere.
function(place_of path out)
    set(place "")
    foreach(top src emulator common)
        file(RELATIVE_PATH relative "${ROOT}/${top}" "${path}")
        if(NOT relative MATCHES "^\\.\\./" AND NOT IS_ABSOLUTE "${relative}")
            set(place "${top}")
            if(top STREQUAL "src")
                string(REGEX MATCH "^[^/]+" first "${relative}")
                if(first IN_LIST layers AND relative MATCHES "/")
                    set(place "${first}")
                endif()
            endif()
            break()
        endif()
    endforeach()
    set(${out} "${place}" PARENT_SCOPE)
endfunction()

set(include_line "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]")
set(faults "")

# Checks every source under `folder`; `forbidden` lists the places it may not reach.
function(check_folder folder forbidden)
    set(found_faults "${faults}")
    file(GLOB_RECURSE sources "${folder}/*.h" "${folder}/*.hpp" "${folder}/*.cpp" "${folder}/*.c")
    foreach(source ${sources})
        get_filename_component(directory "${source}" DIRECTORY)
        file(STRINGS "${source}" hits REGEX "${include_line}")
        foreach(hit ${hits})
            string(REGEX MATCH "${include_line}" _ "${hit}")
            resolve_include("${directory}" "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}" target)
            if(target)
                place_of("${target}" place)
                if(place IN_LIST forbidden)
                    file(RELATIVE_PATH name "${ROOT}" "${source}")
                    string(STRIP "${hit}" hit)
                    string(APPEND found_faults "  ${name}: ${hit}\n")
                endif()
            endif()
        endforeach()
    endforeach()
    set(faults "${found_faults}" PARENT_SCOPE)
endfunction()

foreach(layer ${layers})
    check_folder("${SRC}/${layer}" "${forbidden_${layer}}")
endforeach()
if(EXISTS "${ROOT}/common")
    check_folder("${ROOT}/common" "src;emulator;${layers}")
endif()
if(EXISTS "${ROOT}/emulator")
    # The emulator's own folders come first on its include path, so only a name that is not its own
    # can reach src/.
    file(GLOB_RECURSE emulator_sources "${ROOT}/emulator/*.h" "${ROOT}/emulator/*.cpp" "${ROOT}/emulator/*.c")
    foreach(source ${emulator_sources})
        get_filename_component(directory "${source}" DIRECTORY)
        file(STRINGS "${source}" hits REGEX "${include_line}")
        foreach(hit ${hits})
            string(REGEX MATCH "${include_line}" _ "${hit}")
            set(name "${CMAKE_MATCH_2}")
            if(EXISTS "${directory}/${name}")
                get_filename_component(target "${directory}/${name}" ABSOLUTE)
            else()
                file(GLOB own "${ROOT}/emulator/${name}" "${ROOT}/emulator/*/${name}")
                if(own)
                    set(target "")
                else()
                    resolve_include("${directory}" "<" "${name}" target)
                endif()
            endif()
            if(target)
                place_of("${target}" place)
                if(place STREQUAL "src" OR place IN_LIST layers)
                    file(RELATIVE_PATH relative "${ROOT}" "${source}")
                    string(STRIP "${hit}" hit)
                    string(APPEND faults "  ${relative}: ${hit}\n")
                endif()
            endif()
        endforeach()
    endforeach()
endif()

if(faults)
    message(FATAL_ERROR "Includes against the layers (core -> device -> operations -> shell -> pages -> app; "
                        "operations -> cli; common and the emulator include nothing of src):\n${faults}")
endif()
