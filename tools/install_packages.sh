#!/bin/bash
# Usage: install_packages.sh GROUP...
#
# Installs the packages of these groups of packages.txt that the machine lacks.
set -euo pipefail

mapfile -t wanted < <(awk -v groups=" $* " '
  /^\[/ { taken = index(groups, " " substr($1, 2, length($1) - 2) " "); next }
  taken && NF && $1 !~ /^#/ { print $1 }' "$(dirname "$0")/../packages.txt")

if ! command -v apt-get >/dev/null; then
  echo "This is not Debian. The build needs the equivalents of: ${wanted[*]}" >&2
  exit 0
fi

installed=$(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | awk '$1 == "installed" { print $2 }')
missing=()
for package in "${wanted[@]}"; do
  grep -qxF "$package" <<<"$installed" || missing+=("$package")
done
((${#missing[@]})) || exit 0

as_root=()
((EUID == 0)) || as_root=(sudo)
echo "Installing ${missing[*]}"
# One unreachable source of other software is no reason to stop.
"${as_root[@]}" apt-get -qq update || true
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=300 install \
  --no-install-recommends "${missing[@]}" >/dev/null
