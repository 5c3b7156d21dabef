# One case of a program's table of command lines: run it, check its exit status, and that a
# refusal is one line on stderr and a success or --help says nothing there.
# Include it with PROGRAM (the executable), PREFIX (its name in its lines) and SCRATCH (the
# working folder) set, then per case:
#   command_line_case(WHAT <case> STATUS <n> [LINE <exact line> | LINE_BEGINS <its start>]
#                     [STDOUT_HAS <text>] ARGS <arguments...>)
# LINE and LINE_BEGINS leave out the "<PREFIX>: " the line opens with.
function(command_line_case)
  # PARSE_ARGV keeps the semicolons of a line whole.
  cmake_parse_arguments(PARSE_ARGV 0 CASE "" "WHAT;STATUS;LINE;LINE_BEGINS;STDOUT_HAS" "ARGS")
  execute_process(COMMAND "${PROGRAM}" ${CASE_ARGS} WORKING_DIRECTORY "${SCRATCH}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  string(REPLACE ";" " " words "${CASE_ARGS}")
  set(said "${CASE_WHAT} (${PROGRAM} ${words})")
  if(NOT status STREQUAL "${CASE_STATUS}")
    message(SEND_ERROR "${said}: exit status '${status}', wanted ${CASE_STATUS}; stderr:\n${err}")
    return()
  endif()
  if(DEFINED CASE_LINE OR DEFINED CASE_LINE_BEGINS)
    string(REGEX MATCHALL "\n" breaks "${err}")
    list(LENGTH breaks lines)
    if(NOT lines EQUAL 1 OR NOT err MATCHES "\n$")
      message(SEND_ERROR "${said}: stderr must be one line, it was\n${err}")
    elseif(DEFINED CASE_LINE AND NOT err STREQUAL "${PREFIX}: ${CASE_LINE}\n")
      message(SEND_ERROR "${said}: stderr was\n${err}wanted\n${PREFIX}: ${CASE_LINE}")
    elseif(DEFINED CASE_LINE_BEGINS)
      string(FIND "${err}" "${PREFIX}: ${CASE_LINE_BEGINS}" at)
      if(NOT at EQUAL 0)
        message(SEND_ERROR "${said}: stderr was\n${err}wanted a line beginning\n${PREFIX}: ${CASE_LINE_BEGINS}")
      endif()
    endif()
  elseif(NOT err STREQUAL "")
    message(SEND_ERROR "${said}: stderr was\n${err}")
  endif()
  if(DEFINED CASE_STDOUT_HAS)
    string(FIND "${out}" "${CASE_STDOUT_HAS}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "${said}: stdout does not hold '${CASE_STDOUT_HAS}':\n${out}")
    endif()
  elseif(NOT out STREQUAL "")
    message(SEND_ERROR "${said}: stdout was\n${out}")
  endif()
endfunction()
