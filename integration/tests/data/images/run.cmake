# Runs the image list program in a fresh folder holding the bitmap it loads:
# its output (stdout, "--- stderr", stderr, "--- exit N") is compared with
# PROGRAM.out, then the pictures it saved are read back by pictures.py and
# compared with PROGRAM.pictures.out.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
get_filename_component(stem ${PRG} NAME_WE)
get_filename_component(dir ${PRG} DIRECTORY)
execute_process(COMMAND /usr/bin/python3 ${dir}/pictures.py make ${WORKDIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the bitmap was not made")
endif()
execute_process(COMMAND ${QXRUN} ${PRG} WORKING_DIRECTORY ${WORKDIR} OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE rc)
set(actual "${out}--- stderr\n${err}--- exit ${rc}\n")
file(READ ${dir}/${stem}.out expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "qxrun output differs for ${PRG}\n--- expected\n${expected}\n--- actual\n${actual}")
endif()
execute_process(COMMAND /usr/bin/python3 ${dir}/pictures.py check ${WORKDIR} OUTPUT_VARIABLE pictures
                RESULT_VARIABLE rc)
file(READ ${dir}/${stem}.pictures.out expected)
if(NOT rc EQUAL 0 OR NOT pictures STREQUAL expected)
  message(FATAL_ERROR "the pictures read:\n${pictures}\nexpected:\n${expected}")
endif()
