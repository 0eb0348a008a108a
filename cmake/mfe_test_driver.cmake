# SPDX-License-Identifier: Apache-2.0
# The stand-in driver library, in plain C as makers ship theirs: the tests load it through the
# program's own loader, and the start-up benchmark puts it in the program's folder.
function(mfe_test_driver_library target output)
    add_library(${target} MODULE ${PROJECT_SOURCE_DIR}/tests/device/driver/test_driver.c)
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${output} C_STANDARD 11 C_VISIBILITY_PRESET hidden AUTOMOC OFF
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testdata)
endfunction()
