#!/usr/bin/env bash
# Installs the Debian packages the build (and, with --test, the tests) need, when missing.
set -euo pipefail
packages=(cmake ninja-build pkg-config g++ qt6-base-dev libgtest-dev libjpeg62-turbo-dev liblcms2-dev fonts-ipafont-gothic)
if [ "${1:-}" = "--test" ]; then
  packages+=(xvfb xauth xdotool imagemagick x11-utils libjpeg-turbo-progs)
  # The install check validates the desktop entry and the AppStream metadata; the
  # package is built with dpkg-shlibdeps.
  packages+=(desktop-file-utils appstream dpkg-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
