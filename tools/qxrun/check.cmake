# Runs qxrun on one program and compares stdout, stderr and the exit status
# with the expected file: the output lines, then "--- stderr", its lines, then
# "--- exit N".
execute_process(COMMAND ${QXRUN} ${PRG} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
set(actual "${out}--- stderr\n${err}--- exit ${rc}\n")
file(READ ${EXPECT} expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "qxrun output differs for ${PRG}\n--- expected\n${expected}\n--- actual\n${actual}")
endif()
