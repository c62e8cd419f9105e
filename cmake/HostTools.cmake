# The tools that the build runs (the music renderer) run on the build machine. A native build
# builds them beside the game; a cross build builds them as a project of their own with the build
# machine's compiler, so that it never runs a binary made for the target.
set(RAVELMOOR_MUSIC_DIR "${CMAKE_BINARY_DIR}/music" CACHE INTERNAL "")
if(NOT CMAKE_CROSSCOMPILING)
  add_subdirectory(tools/music)
  return()
endif()

include(ExternalProject)
set(RAVELMOOR_HOST_CXX_COMPILER "c++" CACHE STRING "The build machine's C++ compiler, for the tools a cross build runs")
ExternalProject_Add(ravelmoor_music
  SOURCE_DIR "${CMAKE_SOURCE_DIR}/tools/music"
  BINARY_DIR "${CMAKE_BINARY_DIR}/host-tools/music"
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_COMPILER=${RAVELMOOR_HOST_CXX_COMPILER}"
             "-DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}" "-DRAVELMOOR_MUSIC_DIR=${RAVELMOOR_MUSIC_DIR}"
  INSTALL_COMMAND ""
  # Its own build decides what is out of date, as the scores change.
  BUILD_ALWAYS ON)
