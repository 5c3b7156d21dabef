# The real program on a table of command lines: a command line that is wrong ends with status
# 2 and one line pointing to --help, a recording it cannot use or write with status 1 and one
# line naming the file, --help with status 0 and the usage on stdout. (A data folder it cannot
# use is bad_data_folder.cmake's, --headless alone headless_program.cmake's.)
# Called as: cmake -DPROGRAM=<OrvoNew> -DSCRATCH=<folder for the run> -P command_line_program.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
set(PREFIX OrvoNew)
include(${CMAKE_CURRENT_LIST_DIR}/../support/command_line_case.cmake)

file(WRITE "${SCRATCH}/damaged.orvorec" "not a recording")

set(help "see OrvoNew --help")
command_line_case(WHAT "unknown option" STATUS 2 LINE "unknown option --bogus; ${help}" ARGS --bogus)
command_line_case(WHAT "missing value" STATUS 2 LINE "--frames needs a value; ${help}" ARGS --frames)
command_line_case(WHAT "extra argument" STATUS 2 LINE "unexpected argument 'town'; ${help}" ARGS --frames 1 town)
command_line_case(WHAT "bad value" STATUS 2 LINE "--frames wants a whole number of frames above 0, not '0'; ${help}"
                  ARGS --frames 0)
command_line_case(WHAT "options that do not go together" STATUS 2
                  LINE "--record and --replay cannot be used together; ${help}" ARGS --record a --replay b)

command_line_case(WHAT "missing recording" STATUS 1 LINE "missing.orvorec: no such file"
                  ARGS --replay missing.orvorec --headless)
command_line_case(WHAT "damaged recording" STATUS 1 LINE_BEGINS "damaged.orvorec: byte 0: "
                  ARGS --replay damaged.orvorec --headless)
command_line_case(WHAT "recording that cannot be written" STATUS 1
                  LINE "no/such/folder/x.orvorec: a recording cannot be written there (No such file or directory)"
                  ARGS --record no/such/folder/x.orvorec --headless --frames 1)

command_line_case(WHAT "help" STATUS 0 STDOUT_HAS "Usage: OrvoNew [options]" ARGS --help)
file(REMOVE_RECURSE "${SCRATCH}")
