#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing), then configures and builds.
# Usage: scripts/setup.sh [preset [target...]]   (preset: debug | release | asan | fuzz; default debug;
#        targets: what to build, default everything)
# Exits 3 when packages are missing and this user can install nothing (not root, no sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
shift || true
targets=("$@")

packages=(
  build-essential cmake ninja-build pkg-config
  libglm-dev libgtest-dev libgmock-dev libbenchmark-dev libfmt-dev
  libsqlite3-dev nlohmann-json3-dev librecast-dev python3
  # The desktop window (`oilport play`); without them the build leaves it out and says so. Xvfb lets its
  # tests run it under an X server as well as offscreen.
  libsdl2-dev libimgui-dev libstb-dev xvfb
  # The autopilot's money plot and map (`oilport autoplay --plot/--map`).
  libcairo2-dev
  # scripts/perf-budget.sh counts a frame's instructions under valgrind's callgrind tool.
  valgrind
)
# Only the fuzz targets need clang and its libFuzzer runtime; every other preset builds with g++.
if [ "$preset" = fuzz ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    as_root=(env DEBIAN_FRONTEND=noninteractive)
  elif command -v sudo >/dev/null 2>&1; then
    # sudo resets the environment, so the variable has to be set on its far side.
    as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
  else
    echo "setup: these packages are missing and this user cannot install them (not root, no sudo):" >&2
    echo "  ${missing[*]}" >&2
    echo "ask an administrator to run: apt-get install ${missing[*]}" >&2
    exit 3
  fi
  # Another apt (an unattended upgrade on a fresh machine) may hold the dpkg lock: wait for it rather than
  # fail. The quiet update says nothing while it waits, so say so first.
  lock_wait=(-o DPkg::Lock::Timeout=300)
  echo "setup: installing ${missing[*]}"
  echo "setup: if another package manager is running, this waits up to 5 minutes for it to finish"
  "${as_root[@]}" apt-get "${lock_wait[@]}" update -qq
  "${as_root[@]}" apt-get "${lock_wait[@]}" install -y "${missing[@]}"
fi

cmake --preset "$preset"
if [ "${#targets[@]}" -gt 0 ]; then
  cmake --build --preset "$preset" -j "$(nproc)" --target "${targets[@]}"
else
  cmake --build --preset "$preset" -j "$(nproc)"
fi
