#!/usr/bin/env bash
# Installs what is missing, builds, starts the test peers and runs every test.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
source "$ROOT/scripts/common.sh"

install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
build_tree "$BUILD_DIR" -DTIZ_WERROR=ON

source "$ROOT/scripts/postgres.sh"
start_private_postgres
trap stop_private_postgres EXIT

cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900 "$@"
