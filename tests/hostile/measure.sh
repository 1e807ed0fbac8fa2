#!/usr/bin/env bash
# Runs each hostile-file case on its own and prints its wall time and peak
# memory (resident set), for the figures these files must stay within.
# The cases "...OfEmptyFields" are lines of nothing but ";" (50 MB in a log,
# 15 MB in a multipoint file): their peak memory stays within four times the
# longest line, on any number of cores.
#   tests/hostile/measure.sh [build/tests/hostile/hostile_test]
set -euo pipefail
exe=${1:-build/tests/hostile/hostile_test}
[[ -x "$exe" ]] || { echo "measure.sh: build $exe first" >&2; exit 2; }
export LC_ALL=C.UTF-8
printf '%-50s %8s %10s  %s\n' case seconds "peak MiB" result
for t in $("$exe" --gtest_list_tests | awk '/^[^ ]/ {s=$1} /^  / {print s $1}'); do
  out=$(mktemp)
  rc=0
  /usr/bin/time -f '%e %M' -o "$out" "$exe" --gtest_filter="$t" >/dev/null 2>&1 || rc=$?
  read -r secs kib < <(tail -n 1 "$out")
  rm -f "$out"
  printf '%-50s %8s %10d  %s\n' "$t" "$secs" $((kib / 1024)) "$( ((rc == 0)) && echo passed || echo "failed ($rc)")"
done
