# SPDX-License-Identifier: Apache-2.0
# Fails when a source includes a layer above its own. The layers, lowest first:
#   core -> device -> operations -> shell -> pages -> app
#                                -> cli
# The command line (cli) stands beside the window's layers on the operations: it never includes
# shell or pages, and nothing includes it. The program's start (app) is on top: nothing includes it.
# Run with -DSRC=<the src folder>; the build runs it whenever a source changes.
set(forbidden_core device operations shell pages cli app)
set(forbidden_device operations shell pages cli app)
set(forbidden_operations shell pages cli app)
set(forbidden_shell pages cli app)
set(forbidden_pages cli app)
set(forbidden_cli shell pages app)
set(faults "")
foreach(layer core device operations shell pages cli)
    list(JOIN forbidden_${layer} "|" alternatives)
    file(GLOB sources "${SRC}/${layer}/*.h" "${SRC}/${layer}/*.cpp")
    foreach(source ${sources})
        file(STRINGS "${source}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${alternatives})/")
        foreach(hit ${hits})
            file(RELATIVE_PATH name "${SRC}" "${source}")
            string(APPEND faults "  ${name}: ${hit}\n")
        endforeach()
    endforeach()
endforeach()
if(faults)
    message(FATAL_ERROR "Includes against the layers (core -> device -> operations -> shell -> pages -> app; "
                        "operations -> cli):\n${faults}")
endif()
