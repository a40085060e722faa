# Shared by run.sh and test.sh: the Debian packages the build and the tests
# need, installed only when missing, and the configure-and-build step.

BUILD_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-svg-dev qt6-multimedia-dev libgl-dev libwmf-dev fonts-urw-base35
  libsqlite3-dev libpq-dev libzip-dev libfreexl-dev
  postgresql-client
)
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  postgresql sqlite3
  zbar-tools zint
  libjpeg-turbo-progs libjpeg62-turbo-dev
  python3 python3-aiosmtpd
  poppler-utils fonts-liberation2
)
RUN_PACKAGES=(xvfb)

# install_missing PACKAGE... : apt-get installs only what is not there yet.
install_missing() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build_tree BUILD_DIR [extra cmake options...]
build_tree() {
  local dir=$1
  shift
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  # A clone in another folder (CI's) must hit what this one cached: paths
  # below the source root are hashed relative to it, and the working folder
  # is left out of the hash (the debug info names relative paths instead).
  export CCACHE_BASEDIR=$ROOT
  export CCACHE_NOHASHDIR=true
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  fi
  cmake --build "$dir" --parallel "$(nproc)"
}
