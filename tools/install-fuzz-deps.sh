#!/usr/bin/env bash
# Installs the Debian packages that building and running the fuzz targets need besides the
# project's own, only when one is missing: clang with its sanitizer and libFuzzer runtimes, and
# LLVM's tools (the symbolizer that names the lines of a finding's stack).
exec "$(dirname "$0")/install-deps.sh" clang libclang-rt-dev llvm
