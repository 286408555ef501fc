# ctest helper: runs windhop with ARGS (a list joined by "|") and checks that it
# exits with EXPECT and that its standard output matches PATTERN (the log on
# standard error is free).
#   cmake -DWINDHOP=path/to/windhop -DARGS="--headless|--bot" -DEXPECT=1 -DPATTERN=regex -P ExpectStatus.cmake
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${WINDHOP} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL EXPECT)
  message(FATAL_ERROR "exit status ${rc}, expected ${EXPECT}; stdout:\n${out}\nstderr (end):\n${err}")
endif()
if(NOT out MATCHES "${PATTERN}")
  message(FATAL_ERROR "stdout does not match \"${PATTERN}\":\n${out}")
endif()
