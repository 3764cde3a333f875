# Runs the driver on SCRIPT and compares standard output and the exit status with EXPECTED/RC.
execute_process(COMMAND ${SIM} INPUT_FILE ${SCRIPT} OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE rc)
file(WRITE ${ACTUAL} "${out}")
if(NOT rc EQUAL RC)
  message(FATAL_ERROR "exit status ${rc}, expected ${RC}\n${err}")
endif()
file(READ ${EXPECTED} expected)
if(NOT out STREQUAL expected)
  execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
  message(FATAL_ERROR "output differs from ${EXPECTED} (actual in ${ACTUAL})")
endif()
