#!/bin/bash
# Remakes the pictures in docs/screenshots from the sandbox's tour of the screens.
set -euo pipefail
cd "$(dirname "$0")/.."
SETUPFRONT_SCREENSHOTS=1 ./test --only sandbox TextsHaveTheirGlyphsAndFit/enUS
mkdir -p docs/screenshots
for screen in tuning zy_mode fan favorites wizard flash; do
  /usr/bin/python3 -c 'import sys, PIL.Image; PIL.Image.open(sys.argv[1]).convert("RGB").save(sys.argv[2], optimize=True)' \
    "build/sandbox/screenshots/tour_enUS_768_$screen.png" "docs/screenshots/$screen.png"
done
