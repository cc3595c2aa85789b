# Exports a tour as FIT and TCX with --tz ZONE and reads both with gpsbabel.
# -DCLI, -DGPSBABEL, -DINPUT, -DOUT, -DZONE, -DFIRST_UTC ("2008-06-14T07:30:00Z"), -DSAMPLES.
# FIT: every record comes back (allpoints: the tours carry no position), the first at FIRST_UTC.
# TCX: gpsbabel keeps only trackpoints with a position, so what it can show is that it reads the
# file and takes the activity's start (its Id, in UTC) as the track's name.
foreach(format fit tcx)
  execute_process(COMMAND ${CLI} export ${INPUT} --format ${format} --tz ${ZONE} -o ${OUT}.${format}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "export --format ${format} failed: ${rc}")
  endif()
endforeach()

execute_process(COMMAND ${GPSBABEL} -t -i garmin_fit,allpoints -f ${OUT}.fit -o unicsv,utc=0 -F -
                OUTPUT_VARIABLE csv ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gpsbabel cannot read the FIT file: ${err}")
endif()
string(REGEX MATCHALL "\n[0-9]+,[^\n]*" rows "${csv}")
list(LENGTH rows n)
if(NOT n EQUAL SAMPLES)
  message(FATAL_ERROR "gpsbabel reads ${n} FIT records, expected ${SAMPLES}")
endif()
list(GET rows 0 first)
string(REGEX MATCH "([0-9]+)-([0-9]+)-([0-9]+)T([0-9:]+)Z" _ "${FIRST_UTC}")
set(want ",${CMAKE_MATCH_1}/${CMAKE_MATCH_2}/${CMAKE_MATCH_3},${CMAKE_MATCH_4}")
string(FIND "${first}" "${want}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "gpsbabel reads the first FIT record as ${first}, expected ${want} (UTC)")
endif()

execute_process(COMMAND ${GPSBABEL} -t -i gtrnctr -f ${OUT}.tcx -o gpx -F -
                OUTPUT_VARIABLE gpx ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "gpsbabel cannot read the TCX file: ${err}")
endif()
string(FIND "${gpx}" "<name>${FIRST_UTC}</name>" at)
if(at EQUAL -1)
  message(FATAL_ERROR "gpsbabel reads no activity starting at ${FIRST_UTC} from the TCX file:\n${gpx}")
endif()
