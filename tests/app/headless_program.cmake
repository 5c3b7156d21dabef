# The real program headless, started from a folder of its own rather than its build folder:
# --headless alone is refused (status 2, its one line on stderr), and --headless --frames N
# plays N frames with the cursor standing still, ending with the view where it started and
# with nothing said on stderr (the map, the archive and the tune are found beside the program).
# Called as: cmake -DPROGRAM=<OrvoNew> -DSCRATCH=<folder for the run> -P headless_program.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")

execute_process(COMMAND "${PROGRAM}" --headless WORKING_DIRECTORY "${SCRATCH}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status STREQUAL "2")
  message(FATAL_ERROR "--headless alone: exit status '${status}', wanted 2")
endif()
if(NOT err STREQUAL "OrvoNew: --headless needs --replay FILE or --frames N, or nothing would ever end it; see OrvoNew --help\n")
  message(FATAL_ERROR "--headless alone: stderr was\n${err}")
endif()

execute_process(COMMAND "${PROGRAM}" --headless --frames 300 --record "${SCRATCH}/still.orvorec"
                WORKING_DIRECTORY "${SCRATCH}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "--headless --frames 300: exit status '${status}', stderr:\n${err}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "--headless --frames 300 from ${SCRATCH}: stderr was\n${err}")
endif()
if(NOT out MATCHES "^frame 300, view \\(1600, 1400\\), ")
  message(FATAL_ERROR "--headless --frames 300: the view moved; it ended with\n${out}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
