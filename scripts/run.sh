#!/usr/bin/env bash
# Sets up the machine, builds, and starts the programs on their sample data.
#   scripts/run.sh            tarvolex on its sample dictionary
#   scripts/run.sh install    brindle from the installation disk into the platform's drive C
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
if [ ! -x build/bin/tarvolex ]; then
  echo "run: the programs are not built yet; the platform and its tests are (scripts/test.sh)."
  exit 0
fi
case "${1:-}" in
  install) exec build/disk/BRINDLE.EXE ;;
  *) exec build/bin/tarvolex ;;
esac
