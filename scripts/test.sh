#!/usr/bin/env bash
# Sets up the machine, builds with the sanitizer preset and runs every test one per process, then
# the unit tests again all in one process; then builds the fuzz targets and runs each for a few
# seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j "$(nproc)"
# The unit tests in one process, in order: no test may lean on another's leftovers. (The e2e
# plays run the executables in processes of their own either way.)
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build/asan/zolt_tests --gtest_brief=1
# The fuzz targets, built with clang, each run briefly on seeds the project's writers make.
cmake --preset fuzz
cmake --build --preset fuzz --target fuzz_targets
bash scripts/fuzz_smoke.sh build/fuzz 6
