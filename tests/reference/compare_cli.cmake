# Runs a program (velodat-cli, the demo generator) and compares its result with a committed file.
#   -DCLI=path -DARGS="a|b|c" -DEXPECTED=file -DACTUAL=file [-DWRITES=ON]
# Without WRITES the command's standard output is the result; with it the command writes ACTUAL
# itself (its ARGS name that file).
foreach(var CLI ARGS EXPECTED ACTUAL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "compare_cli.cmake: ${var} is not set")
  endif()
endforeach()
string(REPLACE "|" ";" ARGS "${ARGS}")
file(REMOVE "${ACTUAL}")
if(WRITES)
  execute_process(COMMAND "${CLI}" ${ARGS} RESULT_VARIABLE rc)
else()
  execute_process(COMMAND "${CLI}" ${ARGS} RESULT_VARIABLE rc OUTPUT_FILE "${ACTUAL}")
endif()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "velodat-cli ${ARGS} failed with ${rc}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${ACTUAL}" "${EXPECTED}"
                RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${ACTUAL} differs from ${EXPECTED}")
endif()
