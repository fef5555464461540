# SPDX-License-Identifier: MIT
# Plays a replay three times with the program (separate runs) and checks that every run reports the final state
# kept beside the replay, the one its recorded run ended in.
#   cmake -DPROGRAM=mintory -DREPLAY=x.replay -DEXPECTED=x.expected -P ReplayCheck.cmake
file(READ ${EXPECTED} expected)
foreach(run 1 2 3)
  execute_process(COMMAND ${PROGRAM} --replay ${REPLAY} OUTPUT_VARIABLE report ERROR_VARIABLE errors
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "run ${run} of ${REPLAY}: exit code ${result}\n${errors}${report}")
  endif()
  if(NOT report STREQUAL expected)
    message(FATAL_ERROR "run ${run} of ${REPLAY} ended otherwise than ${EXPECTED} says:\n${report}"
                        "expected:\n${expected}After a deliberate change of the rules, record the replays again:\n"
                        "  cmake --build <build folder> --target refresh_replays")
  endif()
  message(STATUS "run ${run}: ${report}")
endforeach()
