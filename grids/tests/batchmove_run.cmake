# A program run by qxrun makes batch movers over two dBASE tables; dbfread (another program)
# reads the tables they wrote.
set(dir ${WORKDIR})
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND /usr/bin/python3 ${DATA}/maketables.py ${dir} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the tables were not made")
endif()
execute_process(COMMAND ${QXRUN} ${DATA}/batchmove.prg WORKING_DIRECTORY ${dir} OUTPUT_VARIABLE out
                ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "refused\ndone\n")
  message(FATAL_ERROR "qxrun: exit ${rc}\n${out}\n${err}")
endif()
execute_process(COMMAND /usr/bin/python3 -c
                        "import dbfread\nfor f in ['temp01.dbf', 'TOTALS.DBF']: print(f, [tuple(r.values()) for r in dbfread.DBF(f)])"
                WORKING_DIRECTORY ${dir} OUTPUT_VARIABLE tables RESULT_VARIABLE rc)
set(expected "temp01.dbf [('A', 3.0, ''), ('B', 7.0, 'bee!')]\nTOTALS.DBF [('A', 5.0, 'old'), ('A', 3.0, ''), ('B', 7.0, 'bee!')]\n")
if(NOT tables STREQUAL expected)
  message(FATAL_ERROR "dbfread read:\n${tables}\nexpected:\n${expected}")
endif()
