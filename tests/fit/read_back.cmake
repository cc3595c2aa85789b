# Exports a tour as FIT and reads it back with an independent decoder (check_fit.mjs).
# -DCLI, -DNODE, -DREADER (folder holding node_modules), -DINPUT, -DOUT; optional -DZONE with
# -DFIRST_UTC and -DOFFSET: exported with --tz ZONE, the first record must be at FIRST_UTC and the
# local timestamp OFFSET seconds ahead.
set(tz)
set(expect)
if(ZONE)
  set(tz --tz ${ZONE})
  set(expect ${FIRST_UTC} ${OFFSET})
endif()
execute_process(COMMAND ${CLI} export ${INPUT} --format fit -o ${OUT}.fit ${tz} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "export failed: ${rc}")
endif()
execute_process(COMMAND ${CLI} tour ${INPUT} --json OUTPUT_FILE ${OUT}.json RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "tour --json failed: ${rc}")
endif()
execute_process(COMMAND ${NODE} ${READER}/check_fit.mjs ${OUT}.fit ${OUT}.json ${expect} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the FIT file does not read back as the tour")
endif()
