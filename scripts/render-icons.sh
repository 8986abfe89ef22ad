#!/usr/bin/env bash
# Redraws the committed PNG icons from data/icons/pitorika.svg; run it after changing the SVG.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
icons="$(cd "$(dirname "$0")/../data/icons" && pwd)"
for size in $(cat "$icons/sizes"); do
  rsvg-convert --width "$size" --height "$size" "$icons/pitorika.svg" --output "$icons/pitorika-$size.png"
done
