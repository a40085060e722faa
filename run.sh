#!/usr/bin/env bash
# Installs what is missing, builds and starts the program.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")" && pwd)
source "$ROOT/scripts/common.sh"

install_missing "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}"
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
build_tree "$BUILD_DIR"

APP="$BUILD_DIR/app/izeziv"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting the program under Xvfb"
  exec xvfb-run -a "$APP" "$@"
fi
exec "$APP" "$@"
