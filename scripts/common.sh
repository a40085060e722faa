# Shared by run.sh and test.sh: the Debian packages the build and the tests
# need, installed only when missing, and the configure-and-build step.

BUILD_PACKAGES=(
  build-essential cmake ninja-build ccache mold pkg-config
  qt6-base-dev qt6-svg-dev qt6-multimedia-dev qt6-httpserver-dev qt6-websockets-dev libgl-dev libwmf-dev fonts-urw-base35
  libsqlite3-dev libpq-dev libzip-dev libfreexl-dev mdbtools-dev
  postgresql-client
)
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  postgresql sqlite3 openssl
  zbar-tools zint
  libjpeg-turbo-progs libjpeg62-turbo-dev
  python3 python3-aiosmtpd python3-openpyxl libspreadsheet-writeexcel-perl
  poppler-utils fonts-liberation2
  mdbtools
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
  apt_waiting_for_lock $sudo apt-get update -qq
  apt_waiting_for_lock $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# apt_waiting_for_lock COMMAND... : runs an apt-get command; while another
# apt-get or dpkg holds the package lock (an unattended upgrade, a second
# build), waits for it instead of failing, for up to ten minutes.
apt_waiting_for_lock() {
  # One deadline for both waits: apt's own (the dpkg lock) gets what is
  # left of it, and the retries (locks apt does not wait for) stop at it.
  local deadline=$((SECONDS + 600)) status output
  while :; do
    status=0
    output=$("$@" -o DPkg::Lock::Timeout=$((deadline > SECONDS ? deadline - SECONDS : 0)) 2>&1) || status=$?
    [ -n "$output" ] && printf '%s\n' "$output"
    [ $status -eq 0 ] && return 0
    if ! grep -q -E 'Could not get lock|Unable to lock|is another process using it' <<<"$output" \
        || [ $SECONDS -ge $deadline ]; then
      return $status
    fi
    echo "Another package manager holds the lock: waiting for it"
    sleep 10
  done
}

# The compiler cache, shared by every clone of the project on this machine.
setup_compiler_cache() {
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  # A clone in another folder (CI's) must hit what this one cached: paths
  # below the source root are hashed relative to it, and the working folder
  # is left out of the hash (the debug info names relative paths instead).
  export CCACHE_BASEDIR=$ROOT
  export CCACHE_NOHASHDIR=true
  # Qt's test library puts the target's absolute folders into two defines
  # that no test of ours reads (QFINDTESTDATA): left out of the hash, they
  # no longer make every test compile of another clone a miss.
  export CCACHE_IGNOREOPTIONS="-DQT_TESTCASE_BUILDDIR=* -DQT_TESTCASE_SOURCEDIR=*"
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-10G}
}

# build_jobs: how many compiles and tests run at once: JOBS when set (e.g.
# JOBS=2 ./run.sh on a shared machine), else one per core.
build_jobs() {
  echo "${JOBS:-$(nproc)}"
}

# The options every build is configured with, by ./run.sh and ./test.sh
# alike: one set of compile flags, so that each finds the other's compiles in
# the cache and a build tree made by one serves the other as it is.
BUILD_OPTIONS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIZ_WERROR=ON)

# configured_with BUILD_DIR OPTION... : whether the tree was configured with
# each -DNAME=VALUE given.
configured_with() {
  local cache=$1/CMakeCache.txt option name value
  shift
  [ -f "$cache" ] || return 1
  for option in "$@"; do
    case $option in
      -D*=*) name=${option#-D}; value=${name#*=}; name=${name%%=*}; name=${name%%:*} ;;
      *) continue ;;
    esac
    grep -q -x -E "${name}(:[A-Z]+)?=${value}" "$cache" || return 1
  done
}

# build_tree BUILD_DIR [--target TARGET...] [-- extra cmake options...]
# Configures BUILD_DIR on first use, or again when it was configured with
# other options, and builds the given targets (all when none are named).
build_tree() {
  local dir=$1
  shift
  local targets=() options=("${BUILD_OPTIONS[@]}")
  while [ $# -gt 0 ]; do
    case $1 in
      --target) targets+=(--target "$2"); shift 2 ;;
      --) shift; options+=("$@"); break ;;
      *) options+=("$1"); shift ;;
    esac
  done
  setup_compiler_cache
  if [ ! -f "$dir/build.ninja" ] || ! configured_with "$dir" "${options[@]}"; then
    cmake -S "$ROOT" -B "$dir" -G Ninja "${options[@]}"
  fi
  cmake --build "$dir" --parallel "$(build_jobs)" "${targets[@]}"
}

# The compiler cache's counters are the machine's, shared by every build on
# it: a build's own hits are the difference between a snapshot taken before
# it and one taken after.
cache_counters() {
  command -v ccache >/dev/null || return 0
  ccache --print-stats 2>/dev/null | awk -F'\t' '
    $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
    $1 == "cache_miss" { misses += $2 }
    END { printf "%d %d\n", hits, misses }'
}

# cache_hit_rate BEFORE : this build's hits, BEFORE being cache_counters'
# snapshot taken before it.
cache_hit_rate() {
  command -v ccache >/dev/null || { echo "no compiler cache"; return 0; }
  local before_hits before_misses after_hits after_misses
  read -r before_hits before_misses <<<"${1:-0 0}"
  read -r after_hits after_misses <<<"$(cache_counters)"
  local hits=$((after_hits - before_hits)) misses=$((after_misses - before_misses))
  local total=$((hits + misses))
  if [ $total -le 0 ]; then
    echo "compiler cache: no compiles"
    return 0
  fi
  awk -v hits=$hits -v total=$total 'BEGIN { printf "compiler cache: %d hits of %d compiles (%.1f%%)\n", hits, total, 100 * hits / total }'
}

# timed LABEL COMMAND...: runs the command and prints how long it took.
timed() {
  local label=$1
  shift
  local start=$SECONDS status=0
  "$@" || status=$?
  printf '== %s: %d min %02d s\n' "$label" $(((SECONDS - start) / 60)) $(((SECONDS - start) % 60))
  return $status
}
