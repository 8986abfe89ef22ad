#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; real-window tests get an X display
# (the Wayland ones start a compositor of their own). The fuzz targets are built too, in
# a build of their own, so that they cannot rot unseen; running them is left to the
# README's fuzzing commands.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --test
build="$root/build-test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPITORIKA_SANITIZE=ON
cmake --build "$build"
fuzz="$root/build-fuzz"
cmake -S "$root" -B "$fuzz" -G Ninja -DPITORIKA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$fuzz"
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$build" --output-on-failure -j2
