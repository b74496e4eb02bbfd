#!/bin/bash
# Usage: build.sh PRESET [TARGET...]
#
# Installs what the preset needs, configures it the first time, and builds it in build/PRESET.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=$1
shift
case $preset in
  firmware) tools/install_packages.sh build firmware ;;
  fuzz) tools/install_packages.sh build sandbox test ;;
  *) tools/install_packages.sh build sandbox ;;
esac

[[ -f build/$preset/build.ninja ]] || cmake --preset "$preset" --log-level=WARNING
# Editors look for it at the top. The sandbox's is the better one, as it covers the tests too.
if [[ $preset == sandbox || ! -e compile_commands.json ]]; then
  ln -sfn "build/$preset/compile_commands.json" compile_commands.json
fi
cmake --build "build/$preset" ${1:+--target "$@"}
