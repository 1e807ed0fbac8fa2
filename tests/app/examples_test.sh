#!/usr/bin/env bash
# The example logs are in the log writer's own format (reading a log and
# writing it back changes no byte), and examples/make-survey-log.sh makes the
# survey log exactly as it is committed (checked on Linux).
#
#   examples_test.sh DOZEVUZ-TOOL EXAMPLES-FOLDER
set -euo pipefail
tool=$1
examples=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/dz-examples.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

fehler=0
for log in "$examples"/*.txt; do
  "$tool" resave "$log" "$tmp/resaved.txt" >/dev/null
  if cmp -s "$log" "$tmp/resaved.txt"; then
    echo "ok: $log is written as the writer writes it"
  else
    echo "FAILED: saving $log unchanged rewrites it:"
    diff "$log" "$tmp/resaved.txt" | head -20 || true
    fehler=1
  fi
done

# The generator's sines and logarithms come from the C library; the log was
# made with the GNU one, so the comparison runs on Linux only.
if [[ "$(uname -s)" == "Linux" ]]; then
  # The script keeps a WAV that is already there: give it the committed one.
  cp "$examples/survey-bedroom.wav" "$tmp/"
  bash "$examples/make-survey-log.sh" "$tmp/survey-2024-03-15.txt" "$tool" >/dev/null
  if cmp -s "$tmp/survey-2024-03-15.txt" "$examples/survey-2024-03-15.txt"; then
    echo "ok: make-survey-log.sh makes the committed survey log"
  else
    echo "FAILED: make-survey-log.sh makes another survey log than the committed one"
    fehler=1
  fi
fi
exit "$fehler"
