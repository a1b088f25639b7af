#!/usr/bin/env bash
# Sets up the machine, builds, and starts the programs on their sample data.
#   scripts/run.sh            tarvolex on its sample dictionary (without a display: a headless
#                             demonstration that leaves build/tarvolex-demo.png)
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
  *)
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      # No display: tarvolex runs headless through its demonstration script, on a platform root
      # of its own so that the script finds the panel where a first start puts it.
      rm -rf build/tarvolex-demo build/tarvolex-demo.png
      W16_ROOT="$PWD/build/tarvolex-demo" W16_PRESENTER=headless W16_SCRIPT=dictionary/demo.script \
        build/bin/tarvolex
      if [ -f build/tarvolex-demo.png ]; then
        echo "run: no display; tarvolex looked up \"apple\" headless. The picture: build/tarvolex-demo.png"
      else
        echo "run: no display; the headless demonstration made no picture" >&2
        exit 1
      fi
      exit 0
    fi
    exec build/bin/tarvolex ;;
esac
