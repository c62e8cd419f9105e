# Runs the game's --environment-pictures at build time. A build asked for pictures fails when one is
# missing, rather than ship an environment screen of plain panels; RAVELMOOR_PICTURES=OFF builds
# without them.
file(REMOVE "${STAMP}")
# The sanitizer build's game renders them too; Mesa's driver threads at exit are no leak of ours.
if(NOT DEFINED ENV{ASAN_OPTIONS})
  set(ENV{ASAN_OPTIONS} "detect_leaks=0")
endif()
execute_process(COMMAND "${GAME}" --environment-pictures "${OUT}" --data-dir "${DATA}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The environment pictures were not all rendered by ${GAME} (status ${result}); "
                      "configure with -DRAVELMOOR_PICTURES=OFF to build without them")
endif()
file(TOUCH "${STAMP}")
