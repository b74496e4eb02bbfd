#!/bin/bash
# Usage: fetch_sources.sh DIRECTORY PACKAGE...
#
# Unpacks Debian source packages into DIRECTORY/<package>, skipping those that are there already. It needs no root and
# leaves the machine's apt configuration alone: it uses a private deb-src list made from the machine's own sources.
set -euo pipefail

directory=$1
shift
mkdir -p "$directory"
exec 9>"$directory/.lock"
flock 9

missing=()
for package in "$@"; do
  [[ -d $directory/$package ]] || missing+=("$package")
done
((${#missing[@]})) || exit 0

scratch=$(mktemp -d "$directory/.fetch.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch"/{lists/partial,parts,cache}

# shellcheck disable=SC2016  # apt expands the fields
apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
  awk -v release="$(. /etc/os-release && echo "$VERSION_CODENAME")" \
    '$3 == "main" && ($2 == release || $2 == release "-security" || $2 ~ /^(old)*stable(-security)?$/) { print "deb-src", $0 }' |
  sort -u >"$scratch/sources.list"

private_apt() {
  apt-get -qq -o Dir::Etc::SourceList="$scratch/sources.list" -o Dir::Etc::SourceParts="$scratch/parts" \
    -o Dir::State::Lists="$scratch/lists" -o Dir::Cache="$scratch/cache" -o APT::Sandbox::User="$(id -un)" "$@"
}

unpack() {
  rm -rf "$scratch/unpack"
  mkdir "$scratch/unpack"
  (cd "$scratch/unpack" && private_apt source "$1") >"$scratch/log" 2>&1
}

echo "Fetching Debian's sources of ${missing[*]} into $directory"
private_apt update
release=$(awk '$3 !~ /-security$/ { print $3; exit }' "$scratch/sources.list")
for package in "${missing[@]}"; do
  # A mirror may list a security update whose source it no longer holds.
  unpack "$package" || unpack "$package/$release" || { cat "$scratch/log" >&2; exit 1; }
  mv "$scratch"/unpack/*/ "$directory/$package"
done
