# The real orvotool on a table of command lines: a command line that is wrong ends with status
# 2 and one line pointing to the --help of the command it was for, input that is wrong with
# status 1 and one line naming the file, --help with status 0 and the help on stdout; files
# kept for want of --force end with status 2 after the line naming each.
# Called as: cmake -DPROGRAM=<orvotool> -DMAP=<a map file the build made> -DSCRATCH=<folder>
#                  -P command_line_program.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/pictures" "${SCRATCH}/characters")
set(PREFIX orvotool)
include(${CMAKE_CURRENT_LIST_DIR}/../../support/command_line_case.cmake)

file(WRITE "${SCRATCH}/a_file" "not a folder")
file(WRITE "${SCRATCH}/damaged.HMp" "not a map, and too short for one")
file(WRITE "${SCRATCH}/damaged.tmx" "<map")
file(WRITE "${SCRATCH}/pictures/PAROLA1.png" "not a picture")
file(WRITE "${SCRATCH}/characters/archive.json" "{\"entries\": [")

set(map_help "see orvotool map export --help")
command_line_case(WHAT "no command" STATUS 2
                  LINE "orvotool needs a command: map, sheets, archive, play; see orvotool --help")
command_line_case(WHAT "unknown option" STATUS 2 LINE "unknown option --bogus; see orvotool --help" ARGS --bogus)
command_line_case(WHAT "unknown option of a group" STATUS 2 LINE "unknown option --bogus; see orvotool map --help"
                  ARGS map --bogus)
command_line_case(WHAT "unknown command" STATUS 2
                  LINE "'exprt' is not a command of orvotool map (export, import); see orvotool map --help"
                  ARGS map exprt)
command_line_case(WHAT "unknown command at the top" STATUS 2
                  LINE "'town' is not a command of orvotool (map, sheets, archive, play); see orvotool --help"
                  ARGS town)
command_line_case(WHAT "missing argument" STATUS 2 LINE "OUT is required; ${map_help}" ARGS map export "${MAP}")
command_line_case(WHAT "extra argument" STATUS 2 LINE "the following argument was not expected: c; ${map_help}"
                  ARGS map export "${MAP}" b.tmx c)
command_line_case(WHAT "bad value" STATUS 2 LINE "--data: xml not in {csv,base64,zlib,gzip,zstd}; ${map_help}"
                  ARGS map export --data xml "${MAP}" b.tmx)
command_line_case(WHAT "number out of range" STATUS 2
                  LINE "--key-distance: Value 300 not in range 0 to 255; see orvotool sheets import --help"
                  ARGS sheets import --key-distance 300 pictures out)
command_line_case(WHAT "option without its value" STATUS 2 LINE_BEGINS "--data: " ARGS map export "${MAP}" b.tmx --data)

command_line_case(WHAT "missing Tiled map" STATUS 1 LINE "missing.tmx: the map cannot be opened"
                  ARGS map import missing.tmx out.HMp)
command_line_case(WHAT "missing archive" STATUS 1 LINE "missing.Dat: no such archive file"
                  ARGS archive export missing.Dat out)
command_line_case(WHAT "damaged map file" STATUS 1 LINE_BEGINS "damaged.HMp: " ARGS map export damaged.HMp out.tmx)
command_line_case(WHAT "damaged Tiled map" STATUS 1 LINE_BEGINS "damaged.tmx: malformed XML"
                  ARGS map import damaged.tmx out.HMp)
command_line_case(WHAT "damaged manifest" STATUS 1 LINE_BEGINS "characters/archive.json: not a JSON manifest"
                  ARGS archive import characters out.Dat)
command_line_case(WHAT "picture refused" STATUS 1 LINE_BEGINS "pictures/PAROLA1.png: not a PNG picture"
                  ARGS sheets import pictures out)
command_line_case(WHAT "output that cannot be written" STATUS 1
                  LINE "a_file/town.tmx: the folder a_file cannot be made" ARGS map export "${MAP}" a_file/town.tmx)
foreach(name damaged.tmx out.HMp out.tmx out.Dat out a_file/town.tmx)
  if(EXISTS "${SCRATCH}/${name}" AND NOT name STREQUAL "damaged.tmx")
    message(SEND_ERROR "a refused command left ${name} behind")
  endif()
endforeach()

command_line_case(WHAT "help" STATUS 0 STDOUT_HAS "Usage: orvotool [OPTIONS] SUBCOMMAND" ARGS --help)
command_line_case(WHAT "help of a command" STATUS 0 STDOUT_HAS "Usage: orvotool map export [OPTIONS] MAP OUT"
                  ARGS map export --force --help)

# An edited file kept: a line naming it, then the count, and the status of a command line that
# lacked --force.
execute_process(COMMAND "${PROGRAM}" map export "${MAP}" kept/town.tmx WORKING_DIRECTORY "${SCRATCH}"
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "map export: exit status '${status}', stderr:\n${err}")
endif()
file(APPEND "${SCRATCH}/kept/town.tmx" "<!-- edited -->\n")
execute_process(COMMAND "${PROGRAM}" map export "${MAP}" kept/town.tmx WORKING_DIRECTORY "${SCRATCH}"
                RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status STREQUAL "2")
  message(SEND_ERROR "map export over an edited map: exit status '${status}', wanted 2; stderr:\n${err}")
endif()
if(NOT err MATCHES "^orvotool: [^\n]*town.tmx[^\n]*\norvotool: 1 file kept; --force replaces it\n$")
  message(SEND_ERROR "map export over an edited map: stderr was\n${err}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
