# Runs the game's --environment-pictures at build time. A machine that cannot render offscreen
# still builds the game: the failure is shown, and the environment screen shows plain panels.
execute_process(COMMAND "${GAME}" --environment-pictures "${OUT}" --data-dir "${DATA}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(WARNING "The environment pictures were not all rendered (status ${result}); "
                  "the environment screen shows a plain panel for those missing")
endif()
file(TOUCH "${STAMP}")
