# ctest helper: runs windhop with ARGS (a list joined by "|") and checks that it
# exits with EXPECT and that its standard output matches PATTERN (the log on
# standard error is free). CLEAN, when given, is a folder emptied first (a
# fresh data folder); WHAT, when given, opens the failure message (what ran).
#   cmake -DWINDHOP=path/to/windhop -DARGS="--headless|--bot" -DEXPECT=1 -DPATTERN=regex -P ExpectStatus.cmake
string(REPLACE "|" ";" args "${ARGS}")
if(CLEAN)
  file(REMOVE_RECURSE "${CLEAN}")
endif()
execute_process(COMMAND ${WINDHOP} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(WHAT)
  set(WHAT "${WHAT}: ")
endif()
if(NOT rc STREQUAL EXPECT)
  message(FATAL_ERROR "${WHAT}exit status ${rc}, expected ${EXPECT}; stdout:\n${out}\nstderr (end):\n${err}")
endif()
if(NOT out MATCHES "${PATTERN}")
  message(FATAL_ERROR "${WHAT}stdout does not match \"${PATTERN}\":\n${out}")
endif()
