# Runs the driver on SCRIPT and compares standard output and the exit status with EXPECTED/RC.
# EMULATOR: what runs a cross-built driver (wine), empty for a native one.
execute_process(COMMAND ${EMULATOR} ${SIM} INPUT_FILE ${SCRIPT} OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE rc)
# Windows writes text with CR LF line ends; the outputs are the same text.
string(REPLACE "\r\n" "\n" out "${out}")
file(WRITE ${ACTUAL} "${out}")
if(NOT rc EQUAL RC)
  message(FATAL_ERROR "exit status ${rc}, expected ${RC}\n${err}")
endif()
file(READ ${EXPECTED} expected)
if(NOT out STREQUAL expected)
  execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
  message(FATAL_ERROR "output differs from ${EXPECTED} (actual in ${ACTUAL})")
endif()
