#!/usr/bin/env bash
# Installs what the build and the tests need, from Debian's packages. Safe to run again:
# only missing packages are installed.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-arphic-uming fonts-wqy-microhei fonts-arphic-bsmi00lp
  xvfb xdotool xclip x11-apps
  clang libclang-rt-14-dev
  python3
  lhasa   # benchmarks only: the peer of the LZHUF expansion
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

apt_try() {
  # Right after a machine starts, the dpkg lock may still be held once.
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive "$@" || { sleep 20; "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive "$@"; }
}
echo "setup: installing ${missing[*]}"
apt_try apt-get update -q
apt_try apt-get install -y -q --no-install-recommends "${missing[@]}"
