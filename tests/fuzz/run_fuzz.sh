#!/bin/sh
# Runs one fuzz target for a bounded time.
#
#   run_fuzz.sh BINARY TARGET SECONDS CORPUS ARTIFACTS [SEED_DIR...] [-- LIBFUZZER_FLAG...]
#
# New inputs go to CORPUS (made if missing); the committed corpus tests/fuzz/corpus/TARGET, the
# regression files tests/data/regressions/TARGET and every SEED_DIR that exists are read only.
# A failing input is kept as ARTIFACTS/TARGET-crash-..., and running BINARY on that file alone
# reproduces it. Under 512 MB a single allocation is a bug: the readers' limits keep a hostile
# file far below that.
set -eu
binary=$1 target=$2 seconds=$3 corpus=$4 artifacts=$5
shift 5
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$corpus" "$artifacts"

dirs="$source_dir/tests/fuzz/corpus/$target $source_dir/tests/data/regressions/$target"
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  dirs="$dirs $1"
  shift
done
[ $# -gt 0 ] && shift
seeds=""
for d in $dirs; do
  [ -d "$d" ] && seeds="$seeds $d"
done

export ASAN_OPTIONS="${ASAN_OPTIONS:-allocator_may_return_null=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
# shellcheck disable=SC2086 # the seed directories are split on purpose
exec "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
  -print_final_stats=1 -artifact_prefix="$artifacts/$target-" "$@" "$corpus" $seeds
