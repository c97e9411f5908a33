#!/usr/bin/env bash
# Installs the Debian packages that building and running the fuzz targets need besides the
# project's own (tools/install-deps.sh), only when one is missing: clang with its sanitizer and
# libFuzzer runtimes, and LLVM's tools (the symbolizer that names the lines of a finding's stack).
set -euo pipefail
packages=(clang libclang-rt-dev llvm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y "${missing[@]}"
