#!/bin/bash
# fuzz.sh NAME [SECONDS [LIBFUZZER OPTIONS]]: builds tests/fuzz/NAME_fuzz.cpp and runs it, for 300 seconds by default.
# New inputs and findings go to build/fuzz/found/NAME; a finding that has been mended belongs in tests/fuzz/corpus/NAME.
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:?usage: fuzz.sh NAME [SECONDS [LIBFUZZER OPTIONS]]}
found=build/fuzz/found/$name
tools/build.sh fuzz "${name}_fuzz"
mkdir -p "$found/corpus"
exec "build/fuzz/${name}_fuzz" -max_total_time="${2:-300}" -timeout=20 -detect_leaks=0 -artifact_prefix="$found/" \
  "${@:3}" "$found/corpus" "tests/fuzz/corpus/$name"
