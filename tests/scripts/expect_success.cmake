# cmake -DWINDHOP=... -DSCRIPT=... -DDATA=dir -DEXPECT=regex -P expect_success.cmake
# Passes when `windhop --headless --script SCRIPT`, run on a fresh data folder
# DATA, exits 0 and its output (standard output and error together) matches EXPECT.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${WINDHOP} --headless --data-dir ${DATA} --script ${SCRIPT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${DATA})
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}, expected 0\n${out}\n${err}")
endif()
if(NOT "${out}\n${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "the output does not match \"${EXPECT}\":\n${out}\n${err}")
endif()
