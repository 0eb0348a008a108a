# SPDX-License-Identifier: Apache-2.0
# cmake -DIN=<file> -DOUT=<file.gz> -P gzip_file.cmake: compresses as Debian wants it (best
# compression, no name or time stamp inside, so the same file gives the same bytes).
execute_process(COMMAND gzip -9n -c "${IN}" OUTPUT_FILE "${OUT}" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "gzip ${IN}: ${failed}")
endif()
