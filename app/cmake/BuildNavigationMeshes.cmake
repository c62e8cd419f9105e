# Runs the game for a moment in each scene that has navigation settings, in a data folder of its
# own, and keeps the meshes it wrote. A scene that fails is only warned of: the game then builds
# that mesh at its first run, as it always could.
file(REMOVE_RECURSE "${DATA}" "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
file(GLOB scene_files "${SCENES}/*.json")
foreach(scene_file IN LISTS scene_files)
  file(READ "${scene_file}" text)
  string(FIND "${text}" "\"NavMeshSettings\"" settings)
  if(settings EQUAL -1)
    continue()
  endif()
  get_filename_component(scene "${scene_file}" NAME_WE)
  execute_process(COMMAND "${GAME}" --headless --scene "${scene}" --seconds 0.05 --data-dir "${DATA}"
                  RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0 OR NOT EXISTS "${DATA}/navmesh/${scene}.navmesh")
    message(WARNING "The navigation mesh of ${scene} was not built (status ${result}); the game builds it at its "
                    "first run there")
    continue()
  endif()
  file(COPY "${DATA}/navmesh/${scene}.navmesh" DESTINATION "${OUT}")
endforeach()
file(TOUCH "${STAMP}")
