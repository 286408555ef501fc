# ctest helper: runs the lab with ARGS (a list joined by "|") and checks that
# it exits with EXPECT and writes exactly one line to stderr matching PATTERN.
# With ABSENT, that path must not exist afterwards (nothing made on the way to an error).
#   cmake -DLAB=path/to/windhop-lab -DARGS="fly|file.json|--seconds|nan" -DEXPECT=2 -DPATTERN=regex -P ExpectExit.cmake
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${LAB} ${args} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
string(REGEX REPLACE "\n$" "" err "${err}")
if(NOT rc STREQUAL EXPECT)
  message(FATAL_ERROR "exit status ${rc}, expected ${EXPECT}; stderr: ${err}")
endif()
if(err MATCHES "\n")
  message(FATAL_ERROR "expected one line on stderr, got:\n${err}")
endif()
if(NOT err MATCHES "${PATTERN}")
  message(FATAL_ERROR "stderr does not match \"${PATTERN}\":\n${err}")
endif()
if(ABSENT AND EXISTS "${ABSENT}")
  message(FATAL_ERROR "${ABSENT} exists after the run")
endif()
