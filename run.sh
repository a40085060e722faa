#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests or benchmarks)
# and starts it.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
source "$ROOT/scripts/common.sh"

install_missing "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
build_tree "$BUILD_DIR" --target izeziv --target tiz_databases

APP="$BUILD_DIR/app/izeziv"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting the program under Xvfb"
  exec xvfb-run -a "$APP" "$@"
fi
exec "$APP" "$@"
