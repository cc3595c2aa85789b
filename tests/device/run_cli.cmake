# Runs velodat-cli with ARGS (a ;-list) and compares what it prints, or the file it writes (OUT),
# with the committed EXPECTED file.
execute_process(COMMAND ${CLI} ${ARGS} OUTPUT_VARIABLE out RESULT_VARIABLE rc
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "velodat-cli ${ARGS} exited with ${rc}: ${err}")
endif()
if(NOT OUT)
  set(OUT ${WORK}/stdout.txt)
  file(WRITE ${OUT} "${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${EXPECTED} RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  message(FATAL_ERROR "${OUT} differs from ${EXPECTED}")
endif()
