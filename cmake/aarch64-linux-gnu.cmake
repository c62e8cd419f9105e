# A cross build for 64-bit ARM Linux with Debian's cross compiler (g++-aarch64-linux-gnu), against a
# sysroot of the project's arm64 -dev packages (scripts/test-arm64 makes one), run under qemu-user:
#   cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DRAVELMOOR_SYSROOT=DIR
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# try_compile reads this file again in a project of its own: the sysroot travels with it.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RAVELMOOR_SYSROOT)
if(NOT RAVELMOOR_SYSROOT)
  set(RAVELMOOR_SYSROOT "$ENV{RAVELMOOR_SYSROOT}")
endif()
if(NOT IS_DIRECTORY "${RAVELMOOR_SYSROOT}/usr/lib/aarch64-linux-gnu")
  message(FATAL_ERROR "RAVELMOOR_SYSROOT (\"${RAVELMOOR_SYSROOT}\") is not an arm64 sysroot: "
                      "scripts/test-arm64 makes one, or pass -DRAVELMOOR_SYSROOT=DIR")
endif()
set(CMAKE_SYSROOT "${RAVELMOOR_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${RAVELMOOR_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${RAVELMOOR_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${RAVELMOOR_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The tests and their test discovery run the target's binaries through this; the sysroot gives
# them their loader and libraries.
# By its full path, since some tests start the game with a PATH of their own.
find_program(RAVELMOOR_QEMU qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${RAVELMOOR_QEMU}" -L "${RAVELMOOR_SYSROOT}")
