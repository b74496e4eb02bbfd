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

give_up() {
  echo "$1 As root, run: apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
}

echo "Installing ${missing[*]}"
as_root=()
if ((EUID != 0)); then
  command -v sudo >/dev/null || give_up "They cannot be installed without root or sudo."
  # Asks for the password once, before apt-get's output can hide the question.
  sudo true || give_up "sudo did not allow it."
  as_root=(sudo)
fi
# One unreachable source of other software is no reason to stop.
"${as_root[@]}" apt-get -qq update || true
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq -o DPkg::Lock::Timeout=300 install \
  --no-install-recommends "${missing[@]}" >/dev/null || give_up "They could not be installed."
