#!/usr/bin/env bash
# The logic does not see Qt: no Qt include in its sources, and a file that links the
# engine cannot include a Qt header.
set -euo pipefail
source_dir="$1"
build_dir="$2"
if grep -rlE '#\s*include\s*<Q' "$source_dir/src" \
    | grep -vE "^$source_dir/src/(imaging|qt)/|^$source_dir/src/main.cpp$"; then
  echo "Qt included outside imaging, qt and main.cpp" >&2
  exit 1
fi
if cmake --build "$build_dir" --target layering_qt_probe >/dev/null 2>&1; then
  echo "a Qt include compiled against the engine" >&2
  exit 1
fi
