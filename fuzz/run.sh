#!/bin/sh
# Runs every fuzz target for SECONDS seconds each (default 60) from its seed
# corpus, after replaying the inputs that once crashed it, and prints one
# line per target: executions and findings. Exits non-zero on any finding.
# FUZZ_SEED fixes libFuzzer's random seed (make test sets it, so that its
# short runs repeat the same inputs).
# Usage: fuzz/run.sh BUILD_DIR [SECONDS]
set -u
build=$1
seconds=${2:-60}
root=$(cd "$(dirname "$0")" && pwd)
work="$build/fuzz-work"
status=0
for target in "$build"/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  corpus="$work/corpus/$name"
  findings="$work/findings/$name"
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  [ -d "$root/corpus/$name" ] && cp -n "$root/corpus/$name"/* "$corpus"/ 2>/dev/null
  if [ -d "$root/regressions/$name" ] && [ -n "$(ls -A "$root/regressions/$name")" ]; then
    if ! "$target" "$root/regressions/$name"/* >"$work/$name.regressions.log" 2>&1; then
      echo "$name: a kept crashing input fails again (see $work/$name.regressions.log)"
      status=1
    fi
  fi
  "$target" -max_total_time="$seconds" ${FUZZ_SEED:+-seed="$FUZZ_SEED"} -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" "$corpus" >"$work/$name.log" 2>&1
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
  found=$(ls "$findings" | wc -l)
  echo "$name: ${runs:-0} executions, $found findings"
  [ "$found" -eq 0 ] || status=1
done
exit $status
