#!/usr/bin/env bash
# Installs what is missing, builds, makes a new database when there is none, and starts the program.
# The program's folder is KELB_HOME (default: local/ in this checkout).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Only what the program needs: the program and the new-database tool (tests and benchmarks are built by
# scripts/test.sh).
bash scripts/build.sh kelb kelb-newdb
export KELB_HOME="${KELB_HOME:-$PWD/local}"
mkdir -p "$KELB_HOME"
if [ ! -f "$KELB_HOME/data/kelb.vqd" ]; then
  # Asks for an earlier installation's database password to reuse, the initial password of 超级用户 and
  # the organisation's name unless KELB_DATABASE_KEY, KELB_INITIAL_PASSWORD and KELB_ORG_NAME are set.
  build/tools/kelb-newdb
fi
# A desktop session gives every program a private runtime folder; without one (a plain terminal, ssh) Qt
# warns at start. The program then gets its own below its folder, private to its owner as the standard asks.
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ] || [ ! -O "$XDG_RUNTIME_DIR" ] ||
   [ "$(stat -c %a "$XDG_RUNTIME_DIR")" != 700 ]; then
  export XDG_RUNTIME_DIR="$KELB_HOME/.runtime"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 0700 "$XDG_RUNTIME_DIR"
fi
exec build/app/program/kelb "$@"
