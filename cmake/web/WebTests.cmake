# The tests' wasm build (ORVO_WEB_TESTS, made by scripts/web/test-wasm.sh): GoogleTest built
# for wasm from Debian's own source (the googletest package), and the test programs linked to
# run under node with the machine's own file system, so that they read the fixtures, the
# native build's data and the font where they lie, and write their scratch files as natively.
set(ORVO_GOOGLETEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest's source, built for wasm")
if(NOT EXISTS "${ORVO_GOOGLETEST_SOURCE}/CMakeLists.txt")
  message(FATAL_ERROR "No GoogleTest source in '${ORVO_GOOGLETEST_SOURCE}': the googletest package installs it")
endif()
# The page has one thread, and so has its GoogleTest.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory("${ORVO_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)

find_program(ORVO_NODE NAMES node nodejs REQUIRED)

# orvo_web_test_program(<target>): links <target> as a node program over the real files.
function(orvo_web_test_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sNODERAWFS=1
    -sENVIRONMENT=node
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=128MB
    # The native default: the tests keep whole frames and pictures on the stack.
    -sTOTAL_STACK=8MB
    -sEXIT_RUNTIME=1
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/cmake/web/node_environment.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/web/node_environment.js)
endfunction()

# orvo_web_add_tests(<target> <shards> [LEAVE_OUT <test pattern>...]): the program's tests as
# <shards> ctest entries, each running every <shards>-th test under node (GoogleTest's own
# sharding), so that ctest -j runs them side by side; the LEAVE_OUT tests are not run.
function(orvo_web_add_tests target shards)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "LEAVE_OUT")
  set(filter "")
  if(ARG_LEAVE_OUT)
    list(JOIN ARG_LEAVE_OUT ":" filter)
    set(filter "--gtest_filter=-${filter}")
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    set(name ${target}.shard${index})
    add_test(NAME ${name} COMMAND ${ORVO_NODE} --no-experimental-fetch $<TARGET_FILE:${target}> ${filter}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES LABELS wasm
      ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()
