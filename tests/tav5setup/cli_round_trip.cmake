# velodat-cli tav5-settings both ways: a JSON object becomes a settings file, whose decoding is
# the committed expected JSON; encoding that decoding gives back the same 800 bytes; bad input is
# refused with exit status 1.
function(cli)
  execute_process(COMMAND ${CLI} tav5-settings ${ARGN} OUTPUT_VARIABLE out RESULT_VARIABLE rc
                  ERROR_VARIABLE err)
  set(out "${out}" PARENT_SCOPE)
  set(rc "${rc}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

cli(--from-json ${DATA}/settings.json -o ${WORK}/a.dat)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "encoding settings.json failed: ${err}")
endif()
cli(${WORK}/a.dat --json)
file(WRITE ${WORK}/a.json "${out}")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/a.json
                        ${DATA}/settings_expected.json RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  message(FATAL_ERROR "${WORK}/a.json differs from settings_expected.json")
endif()
cli(--from-json ${WORK}/a.json -o ${WORK}/b.dat)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/a.dat ${WORK}/b.dat
                RESULT_VARIABLE diff)
if(NOT rc EQUAL 0 OR NOT diff EQUAL 0)
  message(FATAL_ERROR "encoding the decoded file does not give the same bytes: ${err}")
endif()

# Limits in either order are the user's: a minimum above its maximum is written, decoded and
# written again byte for byte, with a warning on stderr for each pair and exit status 0.
file(WRITE ${WORK}/reversed.json
  "{\"sEdHMin\": 200, \"sEdHMax\": 150, \"sEdTMin\": 170, \"sEdTMax\": 169,
    \"Profiles\": [{}, {}, {\"sEdHRlow2\": 150, \"sEdHRhigh2\": 120},
                   {\"sEdCADlow3\": 250, \"sEdCADhigh3\": 20}]}")
cli(--from-json ${WORK}/reversed.json -o ${WORK}/reversed.dat)
if(NOT rc EQUAL 0 OR NOT err MATCHES "warning: Common Settings, Heartrate Min: 200 is above Common Settings, Heartrate Max \\(150\\)")
  message(FATAL_ERROR "limits in reverse order: exit status ${rc}, ${err}")
endif()
cli(${WORK}/reversed.dat --json)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"sEdHMin\":200,\"sEdHMax\":150" OR
   NOT out MATCHES "\"sEdCADlow3\":250,\"sEdCADhigh3\":20" OR
   NOT err MATCHES "RDS, HR 2 min: 150 is above RDS, HR 2 max \\(120\\)")
  message(FATAL_ERROR "decoding limits in reverse order: exit status ${rc}, ${err}")
endif()
file(WRITE ${WORK}/reversed_again.json "${out}")
cli(--from-json ${WORK}/reversed_again.json -o ${WORK}/reversed_again.dat)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/reversed.dat
                        ${WORK}/reversed_again.dat RESULT_VARIABLE diff)
if(NOT rc EQUAL 0 OR NOT diff EQUAL 0)
  message(FATAL_ERROR "limits in reverse order do not round-trip byte for byte: ${err}")
endif()

# Refusals: each writes nothing and exits with 1.
set(bad_inputs
  "{\"sEdAlt\": 9001}"
  "{\"sEdAlt\": 1.5}"
  "{\"mEdTime\": \"24:00:00\"}"
  "{\"DTPDate\": \"2007-02-30\"}"
  "{\"Profiles\": [{\"rdgMemory\": 15}]}"
  "{\"Profiles\": [{}, {}, {}, {}, {}, {}]}"
  "{\"sEdAltitude\": 0}"
  "{\"sEdAlt\": "
  "{\"sEdAlt\": 100, \"sEdAlt\": 200}"
  "{\"Profiles\": [{\"sEdWeight\": 70, \"sEdWeight\": 70}]}"
  "{\"sEdHMin\": 200, \"sEdHMax\": 19}"
)
set(i 0)
foreach(bad ${bad_inputs})
  math(EXPR i "${i} + 1")
  file(WRITE ${WORK}/bad${i}.json "${bad}")
  file(REMOVE ${WORK}/bad.dat)
  cli(--from-json ${WORK}/bad${i}.json -o ${WORK}/bad.dat)
  if(NOT rc EQUAL 1 OR EXISTS ${WORK}/bad.dat)
    message(FATAL_ERROR "${bad}: exit status ${rc}, expected a refusal")
  endif()
endforeach()
file(WRITE ${WORK}/short.dat "TSET")
cli(${WORK}/short.dat)
if(NOT rc EQUAL 1 OR NOT err MATCHES "800 bytes")
  message(FATAL_ERROR "a short file: exit status ${rc}, ${err}")
endif()
