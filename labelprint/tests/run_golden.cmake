# Runs a label program on a copy of a fixture folder and compares what it
# produced with golden files.
#   -DPROGRAM=<exe> -DFIXTURE=<dir> -DWORKDIR=<dir> -DMODE=journal|device
#   -DGOLDEN=<file> [-DOUTPUT_GOLDEN=<output.ini golden>]
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR}/run)
file(COPY ${FIXTURE}/ DESTINATION ${WORKDIR}/run)
set(result ${WORKDIR}/result.txt)
if(MODE STREQUAL "journal")
  set(target QX_LABEL_JOURNAL=${result} --unset=QX_LABEL_DEVICE)
else()
  set(target QX_LABEL_DEVICE=${result} --unset=QX_LABEL_JOURNAL)
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QX_LABEL_NOGUI=1 QX_LABEL_TODAY=2004-10-05
          XDG_RUNTIME_DIR=${WORKDIR} --unset=QX_LABEL_CODEPAGE ${target} ${PROGRAM}
  WORKING_DIRECTORY ${WORKDIR}/run
  RESULT_VARIABLE rc
  ERROR_VARIABLE err
  TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${rc}: ${err}")
endif()
function(compare actual expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${actual} ${expected} RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    file(READ ${actual} text)
    message(FATAL_ERROR "${actual} differs from ${expected}; it holds:\n${text}")
  endif()
endfunction()
compare(${result} ${GOLDEN})
if(OUTPUT_GOLDEN)
  compare(${WORKDIR}/run/output.ini ${OUTPUT_GOLDEN})
endif()
