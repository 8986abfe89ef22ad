#!/usr/bin/env bash
# Installs the Debian packages the build (and, with --test, the tests) need, when missing.
set -euo pipefail
packages=(cmake ninja-build pkg-config g++ qt6-base-dev libgtest-dev libjpeg62-turbo-dev liblcms2-dev libwayland-dev fonts-ipafont-gothic)
# The decoding helper's libraries and its system call filter.
packages+=(libpng-dev libwebp-dev libavif-dev libheif-dev libjxl-dev libtiff-dev libseccomp-dev)
if [ "${1:-}" = "--test" ]; then
  packages+=(xvfb xauth xdotool imagemagick x11-utils libjpeg-turbo-progs)
  # The encoders that make the helper formats' fixtures.
  packages+=(libavif-bin libheif-examples libjxl-tools webp)
  # The install check validates the desktop entry and the AppStream metadata; the
  # package is built with dpkg-shlibdeps.
  packages+=(desktop-file-utils appstream dpkg-dev)
  # The real-window tests on Wayland: a headless compositor with its XWayland server, the
  # toolkit's Wayland plugin, a screen grabber, a virtual keyboard, and jq to read the
  # compositor's window tree.
  packages+=(sway xwayland qt6-wayland grim wtype jq)
  # The fuzz targets are built (not run) by the test command, with clang's libFuzzer.
  packages+=(clang libclang-rt-14-dev)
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
# The compositor refuses to run as root: the Wayland tests run it, and the viewer, as a
# user of their own.
if [ "${1:-}" = "--test" ] && ! id pitorika-e2e > /dev/null 2>&1; then
  useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin pitorika-e2e
fi
