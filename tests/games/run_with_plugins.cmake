# Runs one end-to-end case with built plug-ins in its game folder (see
# CMakeLists.txt): copies CASE to STAGED, puts each library of PLUGINS
# ("PATH=FILE|...") into STAGED/files/FILE and runs the game runner there.
file(REMOVE_RECURSE ${STAGED})
file(COPY ${CASE}/ DESTINATION ${STAGED})
string(REPLACE "|" ";" plugins "${PLUGINS}")
foreach(plugin ${plugins})
	string(REGEX REPLACE "=.*$" "" from "${plugin}")
	string(REGEX REPLACE "^.*=" "" to "${plugin}")
	configure_file(${from} ${STAGED}/files/${to} COPYONLY)
endforeach()
execute_process(COMMAND ${RUNNER} ${STAGED} ${ENGINE} ${WORK} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
	message(FATAL_ERROR "the case failed")
endif()
