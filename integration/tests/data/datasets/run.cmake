# Runs a program over dBASE tables made in a fresh folder: its output (stdout,
# "--- stderr", stderr, "--- exit N") is compared with PROGRAM.out, then the
# tables it wrote are read back by dbfread (another program) and compared with
# PROGRAM.dbf.out (one line per table: its name and its records, deleted ones
# left out).
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
execute_process(COMMAND /usr/bin/python3 ${MAKETABLES} ${WORKDIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the tables were not made")
endif()
get_filename_component(stem ${PRG} NAME_WE)
get_filename_component(dir ${PRG} DIRECTORY)
execute_process(COMMAND ${QXRUN} ${PRG} WORKING_DIRECTORY ${WORKDIR} OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE rc)
set(actual "${out}--- stderr\n${err}--- exit ${rc}\n")
file(READ ${dir}/${stem}.out expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "qxrun output differs for ${PRG}\n--- expected\n${expected}\n--- actual\n${actual}")
endif()
execute_process(COMMAND /usr/bin/python3 -c
                        "import dbfread,sys\nfor f in sys.argv[1:]: print(f, [tuple(r.values()) for r in dbfread.DBF(f)])"
                        ${TABLES}
                WORKING_DIRECTORY ${WORKDIR} OUTPUT_VARIABLE tables RESULT_VARIABLE rc)
file(READ ${dir}/${stem}.dbf.out expected)
if(NOT rc EQUAL 0 OR NOT tables STREQUAL expected)
  message(FATAL_ERROR "dbfread read:\n${tables}\nexpected:\n${expected}")
endif()
