# The real program on a golden recording, as a person hands one over: `--replay --headless
# --shots` must exit 0, print the line the recording ended with, and write the golden frames
# byte for byte, with the AVX2 forms on and off (ORVO_NO_AVX2).
# Called as: cmake -DPROGRAM=<OrvoNew> -DREPLAYS=<fixtures/replays> -DNAME=<recording>
#                  -DEVERY=<K> -DSCRATCH=<folder for the run> -P replay_program.cmake
file(READ "${REPLAYS}/${NAME}.end" expected_line)
file(GLOB golden RELATIVE "${REPLAYS}/${NAME}" "${REPLAYS}/${NAME}/*.png")
list(SORT golden)
foreach(avx IN ITEMS 0 1)
  set(shots "${SCRATCH}/no-avx2-${avx}")
  file(REMOVE_RECURSE "${shots}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ORVO_NO_AVX2=${avx}
                          "${PROGRAM}" --replay "${REPLAYS}/${NAME}.orvorec" --headless --shots "${shots}" --every ${EVERY}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "ORVO_NO_AVX2=${avx}: exit status '${status}', stderr:\n${err}")
  endif()
  if(NOT out STREQUAL expected_line)
    message(FATAL_ERROR "ORVO_NO_AVX2=${avx}: the replay ended with\n${out}the recording with\n${expected_line}")
  endif()
  file(GLOB drawn RELATIVE "${shots}" "${shots}/*.png")
  list(SORT drawn)
  if(NOT drawn STREQUAL golden)
    message(FATAL_ERROR "ORVO_NO_AVX2=${avx}: drew '${drawn}', the golden frames are '${golden}'")
  endif()
  foreach(frame IN LISTS golden)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${REPLAYS}/${NAME}/${frame}" "${shots}/${frame}"
                    RESULT_VARIABLE differs)
    if(differs)
      message(FATAL_ERROR "ORVO_NO_AVX2=${avx}: ${shots}/${frame} differs from the golden ${REPLAYS}/${NAME}/${frame}")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
