# SPDX-License-Identifier: Apache-2.0
# Included after project() by the Windows check: configures the project for Windows against this
# machine's Linux Qt and libraries, so that the compile commands CMake writes are those of a Windows
# build. What Qt's Windows packages would give a program (their platform definitions and mkspec) is
# put in place here; the libraries stay Linux files, so nothing could be linked and nothing is.

if(NOT DEFINED MFE_HOST_MULTIARCH)
    message(FATAL_ERROR "MFE_HOST_MULTIARCH (the host's multiarch name, x86_64-linux-gnu) is not set")
endif()

# SQLite and OpenSSL install their headers straight under /usr/include, which must not reach the
# cross compiler whole: glibc's headers there would shadow MinGW's. A folder of links offers only the
# libraries' own headers, and those the XML libraries' headers include (ICU, libxslt).
set(_mfe_headers "${CMAKE_BINARY_DIR}/third-party-include")
file(REMOVE_RECURSE "${_mfe_headers}")
file(MAKE_DIRECTORY "${_mfe_headers}/openssl")
file(CREATE_LINK /usr/include/sqlite3.h "${_mfe_headers}/sqlite3.h" SYMBOLIC)
foreach(_mfe_folder unicode libxslt)
    file(CREATE_LINK "/usr/include/${_mfe_folder}" "${_mfe_headers}/${_mfe_folder}" SYMBOLIC)
endforeach()
file(CREATE_LINK "${CMAKE_CURRENT_LIST_DIR}/stub-include/iconv.h" "${_mfe_headers}/iconv.h" SYMBOLIC)
file(GLOB _mfe_openssl_headers /usr/include/openssl/*.h "/usr/include/${MFE_HOST_MULTIARCH}/openssl/*.h")
foreach(_mfe_header IN LISTS _mfe_openssl_headers)
    get_filename_component(_mfe_name "${_mfe_header}" NAME)
    file(CREATE_LINK "${_mfe_header}" "${_mfe_headers}/openssl/${_mfe_name}" SYMBOLIC)
endforeach()
set(SQLite3_INCLUDE_DIR "${_mfe_headers}" CACHE PATH "SQLite's header, alone" FORCE)
set(OPENSSL_INCLUDE_DIR "${_mfe_headers}" CACHE PATH "OpenSSL's headers, alone" FORCE)

function(_mfe_import_as_windows target)
    # /usr/include itself (OpenGL's headers are found there) would bring glibc's headers in; a Windows
    # build takes those headers from its compiler.
    foreach(_property INTERFACE_INCLUDE_DIRECTORIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES)
        get_target_property(_includes ${target} ${_property})
        if(_includes)
            list(REMOVE_ITEM _includes /usr/include)
            set_property(TARGET ${target} PROPERTY ${_property} "${_includes}")
        endif()
    endforeach()
    # On Windows a shared library is linked through its import library; the Linux file stands in.
    get_target_property(_type ${target} TYPE)
    if(NOT _type STREQUAL "SHARED_LIBRARY")
        return()
    endif()
    get_target_property(_configs ${target} IMPORTED_CONFIGURATIONS)
    foreach(_config IN LISTS _configs)
        get_target_property(_location ${target} IMPORTED_LOCATION_${_config})
        set_property(TARGET ${target} PROPERTY IMPORTED_IMPLIB_${_config} "${_location}")
    endforeach()
    get_target_property(_location ${target} IMPORTED_LOCATION)
    if(_location)
        set_property(TARGET ${target} PROPERTY IMPORTED_IMPLIB "${_location}")
    endif()
endfunction()

# Run once the whole project is read, when Qt's targets exist.
function(_mfe_qt_as_windows)
    # What Qt's CMake gives every Windows consumer built with MinGW.
    set_property(TARGET Qt6::Platform APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS
        WIN32 _ENABLE_EXTENDED_ALIGNED_STORAGE WIN64 _WIN64 MINGW_HAS_SECURE_API=1
        "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:QT_NO_UNICODE_DEFINES>>>:UNICODE;_UNICODE>")
    get_target_property(_includes Qt6::Platform INTERFACE_INCLUDE_DIRECTORIES)
    list(TRANSFORM _includes REPLACE "/mkspecs/linux-g\\+\\+$" "/mkspecs/win32-g++")
    set_property(TARGET Qt6::Platform PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${_includes}")
    # A Windows GUI program gets Qt's entry point, which with MinGW renames main.
    set_property(TARGET Qt6::Core APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS
        "$<$<BOOL:$<TARGET_PROPERTY:WIN32_EXECUTABLE>>:QT_NEEDS_QMAIN>")
    # Qt and what it brings along are found here, at the top (SQLite and OpenSSL are seen to above).
    get_directory_property(_imported IMPORTED_TARGETS)
    foreach(_target IN LISTS _imported)
        _mfe_import_as_windows(${_target})
    endforeach()
endfunction()
cmake_language(DEFER CALL _mfe_qt_as_windows)
