#!/usr/bin/env bash
# Installs what is missing, builds, starts the test peers and runs every test.
# Prints the time of the install and the build and how many of the build's
# own compiles the compiler cache held (ctest closes with the suite's time),
# so that a slow run shows where its time went.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
source "$ROOT/scripts/common.sh"

timed "install" install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
setup_compiler_cache
start_cache_log "$BUILD_DIR/ccache-stats.log"
timed "build" build_tree "$BUILD_DIR"
cache_hit_rate
unset CCACHE_STATSLOG

source "$ROOT/scripts/postgres.sh"
start_private_postgres
trap stop_private_postgres EXIT
lighten_test_login

# ctest closes with the suite's own time ("Total Test time"). The resource
# file gives the cases that share the test server's login roles their slots.
seed_test_costs "$BUILD_DIR"
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(build_jobs)" --timeout 900 \
  --resource-spec-file "$ROOT/tests/resources.json" "$@"
