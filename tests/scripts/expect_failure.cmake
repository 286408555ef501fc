# cmake -DWINDHOP=... -DSCRIPT=... -DEXPECT=regex -P expect_failure.cmake
# Passes when `windhop --headless --script SCRIPT` exits 1 and its error output matches EXPECT.
execute_process(COMMAND ${WINDHOP} --headless --script ${SCRIPT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "exit code ${rc}, expected 1\n${out}\n${err}")
endif()
if(NOT err MATCHES "${EXPECT}")
  message(FATAL_ERROR "the error output does not match \"${EXPECT}\":\n${err}")
endif()
