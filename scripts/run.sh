#!/usr/bin/env bash
# Installs what is missing, builds the viewer and starts it. The settings file is
# written in the folder this is started from.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPITORIKA_TESTS=OFF
cmake --build "$root/build" --target pitorika
exec "$root/build/pitorika"
