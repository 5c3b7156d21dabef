# Runs the program with a data folder that is missing and one that is a file: each must end
# at once with status 1 (input it cannot use) and exactly one line on stderr naming the
# folder, and print nothing else.
# Called as: cmake -DPROGRAM=<OrvoNew> -DSCRATCH=<folder for the run> -P bad_data_folder.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
file(WRITE "${SCRATCH}/a_file" "not a folder")

set(cases "${SCRATCH}/missing|no such folder" "${SCRATCH}/a_file|not a folder")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 folder)
  list(GET parts 1 what)
  execute_process(COMMAND "${PROGRAM}" --data "${folder}" --frames 1
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  set(expected "OrvoNew: --data ${folder}: ${what}\n")
  if(NOT status STREQUAL "1")
    message(FATAL_ERROR "--data ${folder}: exit status '${status}', wanted 1")
  endif()
  if(NOT err STREQUAL expected)
    message(FATAL_ERROR "--data ${folder}: stderr was\n${err}\nwanted\n${expected}")
  endif()
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "--data ${folder}: stdout was\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
