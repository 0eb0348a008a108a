# SPDX-License-Identifier: Apache-2.0
# cmake -DBUILD=<build folder> -P syntax-commands.cmake
# Turns the build's compile commands into checks, one shell command a line in
# <build folder>/syntax-commands.txt: C and C++ sources are only parsed (-fsyntax-only); resource
# scripts, which windres cannot merely parse, are compiled to where the build would put them. Qt's
# generated sources (moc output in the *_autogen folders, compiled resources in the .rcc folders) are
# never made here and are left out.
file(READ "${BUILD}/compile_commands.json" _json)
string(JSON _count LENGTH "${_json}")
math(EXPR _last "${_count} - 1")
set(_commands "")
foreach(_index RANGE ${_last})
    string(JSON _file GET "${_json}" ${_index} file)
    string(JSON _command GET "${_json}" ${_index} command)
    if(_file MATCHES "_autogen/" OR _file MATCHES "/\\.rcc/")
        continue()
    endif()
    if(_file MATCHES "\\.rc$")
        string(REGEX MATCH "[^ ]+$" _output "${_command}")  # windres ... <script> <compiled resource>
        get_filename_component(_folder "${BUILD}/${_output}" DIRECTORY)
        file(MAKE_DIRECTORY "${_folder}")
        string(APPEND _commands "${_command}\n")
    else()
        string(APPEND _commands "${_command} -fsyntax-only\n")
    endif()
endforeach()
file(WRITE "${BUILD}/syntax-commands.txt" "${_commands}")
