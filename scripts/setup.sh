#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: apt skips
# what is already there, so the README's commands run it every time.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libbullet-dev nlohmann-json3-dev libglm-dev libimgui-dev
  libsqlite3-dev sqlite3 zlib1g-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev clang libclang-rt-14-dev
  xvfb xauth libgl1-mesa-dri mesa-utils libgles-dev
  sox  # measures recorded sound (tests/scripts/sound_record.sh writes raw float stereo)
  python3  # checks scripted play answers as JSON (tests/scripts/bad_command_lines.sh)
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
