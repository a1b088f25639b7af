#!/usr/bin/env bash
# Sets up the machine, builds, and starts the programs.
#   scripts/run.sh            tarvolex on the default dictionary, CC-CEDICT (the sample data when
#                             it could not be fetched); without a display a headless
#                             demonstration that leaves build/tarvolex-demo.png
#   scripts/run.sh install    brindle from the installation disk into the platform's drive C
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
if [ ! -x build/dict/tarvolex ]; then
  echo "run: the programs are not built yet; the platform and its tests are (scripts/test.sh)."
  exit 0
fi
if [ "$(cat build/dictionary-source.txt 2>/dev/null)" != "cedict" ]; then
  echo "run: no CC-CEDICT was fetched (scripts/setup.sh needs the network): the dictionary is the sample data"
fi
case "${1:-}" in
  install)
    # Program Manager takes the installer's "velmora" group; a second one ends at once, so it is
    # started whether or not one already runs.
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      # No display: both run headless on a platform root of their own; the installer presses
      # Install through its demonstration script and leaves a picture.
      rm -rf build/brindle-demo build/brindle-demo.png
      mkdir -p build/brindle-demo
      echo "touch build/brindle-demo/progman.ready" > build/brindle-demo/progman.script
      W16_ROOT="$PWD/build/brindle-demo" W16_PRESENTER=headless \
        W16_SCRIPT=build/brindle-demo/progman.script build/bin/progman &
      progman=$!
      for _ in $(seq 100); do [ -f build/brindle-demo/progman.ready ] && break; sleep 0.1; done
      W16_ROOT="$PWD/build/brindle-demo" W16_PRESENTER=headless W16_SCRIPT=installer/demo.script \
        W16_MSGBOX_ANSWERS=auto timeout 300 build/disk/brindle || true
      kill "$progman" 2>/dev/null || true
      wait "$progman" 2>/dev/null || true
      if [ -f build/brindle-demo.png ]; then
        echo "run: no display; brindle installed headless into build/brindle-demo/c/hanshell." \
             "The picture: build/brindle-demo.png"
      else
        echo "run: no display; the headless installation made no picture" >&2
        exit 1
      fi
      exit 0
    fi
    build/bin/progman &
    exec build/disk/brindle ;;
  *)
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      # No display: tarvolex runs headless through its demonstration script, on a platform root
      # of its own so that the script finds the panel where a first start puts it.
      rm -rf build/tarvolex-demo build/tarvolex-demo.png
      W16_ROOT="$PWD/build/tarvolex-demo" W16_PRESENTER=headless W16_SCRIPT=dictionary/demo.script \
        build/dict/tarvolex
      if [ -f build/tarvolex-demo.png ]; then
        echo "run: no display; tarvolex looked up \"apple\" headless. The picture: build/tarvolex-demo.png"
      else
        echo "run: no display; the headless demonstration made no picture" >&2
        exit 1
      fi
      exit 0
    fi
    exec build/dict/tarvolex ;;
esac
