# Shared by scripts/play and scripts/test: the Debian packages the build needs, and the build itself.
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Everything the build, the tests and the benchmarks need, by Debian package name.
required_packages=(
  g++ cmake ninja-build pkg-config
  nlohmann-json3-dev libsdl2-dev libopenal-dev
  libepoxy-dev libstb-dev
  # Installed files (content, music, pictures, the font) are read loose or from a zip archive.
  libphysfs-dev
  # OpenGL 3.3 core through EGL with Mesa's software driver: SDL's offscreen video driver needs
  # these to render with no display and no GPU (screenshots, tests, benchmarks).
  libegl1 libegl-mesa0 libgl1 libgl1-mesa-dri
  # OpenGL ES 3.0 on the same driver (--gles), and the reference compiler that checks every
  # shader as GLSL ES 3.00.
  libgles2 glslang-tools
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev librecast-dev
  # Floating-point numbers read from text: std::from_chars is missing from the phones' C++ library.
  libfast-float-dev
  # The music is rendered at build time from our scores on FluidSynth with Debian's General MIDI
  # SoundFont, into Ogg Vorbis (libvorbis); the game decodes it with libstb's stb_vorbis.
  libfluidsynth-dev fluid-soundfont-gm libvorbis-dev
  # Every build goes through the compiler cache (use_ccache), so a fresh clone on a machine that
  # has built before compiles in minutes.
  ccache
)

# scripts/check-format holds every tracked C++ file to the committed .clang-format; scripts/folder-includes
# (Python) holds every folder to its layer.
check_packages=(clang-format python3)

# What the save reader's fuzz target needs (scripts/fuzz-save, which scripts/test runs): clang and
# libFuzzer. The game's own build does not use them.
fuzz_packages=(clang libclang-rt-dev)

# The engine and game sources compiled against LLVM's C++ library, the one the phones' toolchain
# ships (scripts/check-libcxx, which scripts/test runs).
libcxx_packages=(clang libc++-dev libc++abi-dev)

# The arm64 cross build run under qemu-user (scripts/test-arm64): the cross compiler, the sysroot's
# maker and the emulator. The sysroot's own packages are arm64_sysroot_packages.
arm64_packages=(g++-aarch64-linux-gnu mmdebstrap qemu-user)
arm64_sysroot_packages=(
  libc6-dev libstdc++-12-dev
  nlohmann-json3-dev libsdl2-dev libopenal-dev libepoxy-dev libstb-dev libfast-float-dev libphysfs-dev
  libegl1 libegl-mesa0 libgl1 libgl1-mesa-dri libgles2
  libgtest-dev libgmock-dev libbullet-dev librecast-dev
)

# The given packages that are not installed, one a line.
missing_packages() {
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      printf '%s\n' "$package"
    fi
  done
}

# Installs the given packages that are missing; without arguments, required_packages.
install_missing_packages() {
  local wanted=("$@") missing
  [ ${#wanted[@]} -eq 0 ] && wanted=("${required_packages[@]}")
  mapfile -t missing < <(missing_packages "${wanted[@]}")
  [ ${#missing[@]} -eq 0 ] && return 0

  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo=(sudo)
    else
      echo "These Debian packages are missing: ${missing[*]}" >&2
      echo "Install them with:" >&2
      echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
      exit 1
    fi
  fi
  echo "Installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Sends every compile through ccache, in the user's cache (or CCACHE_DIR). Paths under the clone are
# hashed relative to it, so another clone of the same sources finds the same objects.
use_ccache() {
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$repo_root}
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
  # The tests' precompiled header is cached too.
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
}

# Configures the preset once, then lets the build tool decide what is out of date.
build_preset() {
  local preset=$1
  cd "$repo_root"
  use_ccache
  if [ ! -f "build/$preset/CMakeCache.txt" ]; then
    cmake --preset "$preset" >&2
  fi
  cmake --build --preset "$preset" --parallel "$(nproc)" >&2
}
