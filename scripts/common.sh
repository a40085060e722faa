# Shared by run.sh and test.sh: the Debian packages the build and the tests
# need, installed only when missing, and the configure-and-build step.

BUILD_PACKAGES=(
  build-essential cmake ninja-build ccache mold pkg-config
  qt6-base-dev qt6-svg-dev qt6-multimedia-dev qt6-httpserver-dev qt6-websockets-dev libgl-dev libwmf-dev fonts-urw-base35
  libsqlite3-dev libpq-dev libzip-dev zlib1g-dev libfreexl-dev mdbtools-dev libxcb1-dev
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
  xvfb openbox xfwm4 metacity icewm dbus x11-utils xdotool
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
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    # An ordinary account without sudo cannot install anything: it is told
    # what is missing and how to get it instead of a shell's "not found".
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Missing packages: ${missing[*]}. Installing them needs root or sudo: run this again as root, or have them installed (apt-get install ${missing[*]})." >&2
      exit 1
    fi
    sudo="sudo"
  fi
  echo "Installing: ${missing[*]}"
  apt_waiting_for_lock $sudo apt-get update -qq
  apt_waiting_for_lock $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The locks apt-get and dpkg take; a second package manager waits for them.
PACKAGE_LOCKS=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)

# lock_holder FILE : the program that holds FILE's lock, as "NAME (process
# PID)", or nothing while nobody holds it. apt and dpkg lock with fcntl,
# whose holders the kernel lists in /proc/locks by device and inode.
lock_holder() {
  local file=$1 device inode id pid name
  [ -e "$file" ] && [ -r /proc/locks ] || return 0
  read -r device inode <<<"$(stat -L -c '%d %i' "$file" 2>/dev/null)" || return 0
  [ -n "$inode" ] || return 0
  id=$(printf '%02x:%02x:%s' $(((device >> 8) & 0xfff)) $(((device & 0xff) | ((device >> 12) & 0xfff00))) "$inode")
  # A line with "->" is a process waiting for the lock, not its holder.
  pid=$(awk -v id="$id" '$2 != "->" && $6 == id { print $5; exit }' /proc/locks)
  [ -n "$pid" ] || return 0
  name=$(cat "/proc/$pid/comm" 2>/dev/null || echo "another program")
  echo "$name (process $pid)"
}

# wait_for_package_locks DEADLINE : while another program holds one of the
# package manager's locks, says who and which, and waits until it lets go
# or SECONDS reaches DEADLINE (apt-get then reports the lock itself).
# apt's own wait for the dpkg lock (DPkg::Lock::Timeout) says nothing.
wait_for_package_locks() {
  local deadline=$1 file holder told="" minutes
  while [ $SECONDS -lt $deadline ]; do
    holder=""
    for file in "${PACKAGE_LOCKS[@]}"; do
      holder=$(lock_holder "$file")
      [ -n "$holder" ] && break
    done
    [ -z "$holder" ] && return 0
    if [ "$holder $file" != "$told" ]; then
      minutes=$(((deadline - SECONDS + 59) / 60))
      echo "Waiting for $holder to release the package manager's lock $file (giving up in $minutes min)"
      told="$holder $file"
    fi
    sleep 2
  done
}

# apt_waiting_for_lock COMMAND... : runs an apt-get command; while another
# apt-get or dpkg holds the package lock (an unattended upgrade, a second
# build), says so and waits for it instead of failing, for up to ten minutes.
apt_waiting_for_lock() {
  # One deadline for all waits: ours for a lock held before apt starts,
  # apt's own (the dpkg lock) with what is left of it, and the retries
  # (locks apt does not wait for) stop at it.
  local deadline=$((SECONDS + 600)) status output
  while :; do
    wait_for_package_locks $deadline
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
  # The cache tells compiles apart by the files the compiler's own dependency
  # list names (-MD, which the build writes anyway) instead of running the
  # preprocessor before each compile it does not hold: that run took about a
  # second of processor time per compile, and a cold build paid it for all.
  export CCACHE_DEPEND=${CCACHE_DEPEND:-true}
}

# build_jobs: how many compiles and tests run at once: JOBS when set (e.g.
# JOBS=2 ./run.sh on a shared machine), else one per core.
build_jobs() {
  echo "${JOBS:-$(nproc)}"
}

# The options every build is configured with, by ./run.sh and ./test.sh
# alike: one set of compile flags, so that each finds the other's compiles in
# the cache and a build tree made by one serves the other as it is.
BUILD_OPTIONS=(-DCMAKE_BUILD_TYPE=Release -DTIZ_WERROR=ON)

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

# start_cache_log FILE : from now on every compile through the cache notes
# its result in FILE (ccache's statistics log), emptied first. The cache's
# own counters are the machine's, moved by every build on it; the log holds
# this build's compiles alone.
start_cache_log() {
  mkdir -p "$(dirname "$1")"
  : >"$1"
  export CCACHE_STATSLOG=$1
}

# cache_hit_rate : how many of this build's compiles the cache held, read
# from the log start_cache_log began (the lines ccache writes per compile:
# "direct_cache_hit", "preprocessed_cache_hit" or "cache_miss"). The log is
# read here rather than through `ccache --show-log-stats`, whose machine-
# readable form (--print-stats) gives the whole cache's counters instead.
cache_hit_rate() {
  command -v ccache >/dev/null || { echo "no compiler cache"; return 0; }
  [ -f "${CCACHE_STATSLOG:-}" ] || { echo "compiler cache: this build's compiles were not logged"; return 0; }
  awk '
    $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits++ }
    $1 == "cache_miss" { misses++ }
    END {
      total = hits + misses
      if (total == 0) print "compiler cache: this build compiled nothing"
      else printf "compiler cache: %d of this build'"'"'s %d compiles found in the cache (%.1f%%)\n", hits, total, 100 * hits / total
    }' "$CCACHE_STATSLOG"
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

# seed_test_costs BUILD_DIR : ctest starts the cases it knows to be longest
# first, from the times it noted in earlier runs of this build tree
# (Testing/Temporary/CTestCostData.txt). A tree that has run no test yet,
# a fresh clone's, gets the times the suite took on a busy eight-core
# machine (tests/casecosts.txt, in ctest's own format), so its long cases
# do not start last and run on alone at the end. Its own times replace
# them from then on; a case missing from the file only starts later.
seed_test_costs() {
  local costs=$1/Testing/Temporary/CTestCostData.txt
  [ -s "$costs" ] && return 0
  mkdir -p "$(dirname "$costs")"
  cp "$ROOT/tests/casecosts.txt" "$costs"
}
