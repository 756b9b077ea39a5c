# Writes OUTPUT from TEMPLATE (index.html.in) with its @CODE_ROWS@ replaced
# by what GENERATOR (page_rows, the engine's formats as the page's rows)
# prints when run by EMULATOR (node).
execute_process(COMMAND ${EMULATOR} ${GENERATOR} OUTPUT_VARIABLE CODE_ROWS
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT CODE_ROWS MATCHES "class=\"title\"")
  message(FATAL_ERROR "${GENERATOR} gave no rows")
endif()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
