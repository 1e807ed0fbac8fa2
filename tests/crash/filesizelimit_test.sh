#!/usr/bin/env bash
# Saves under a file-size limit (ulimit -f): the limit's signal does not end
# the batch tool; the save fails with one line on stderr and exit status 1,
# the file it was to replace keeps every byte and no temporary file stays.
#
#   filesizelimit_test.sh DOZEVUZ-TOOL EXAMPLES-FOLDER
set -uo pipefail
tool=$1
examples=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/dz-fsize.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

fehler=0
pruefe() { # NAME TARGET LIMIT-BLOCKS COMMAND...
  local name=$1 target=$2 limit=$3
  shift 3
  cp "$target" "$tmp/before"
  # The limit holds for every file the tool writes, so its messages go
  # through a pipe.
  (ulimit -f "$limit"; exec "$@") 2>&1 >/dev/null | cat >"$tmp/err"
  local rc=${PIPESTATUS[0]}
  local zeilen
  zeilen=$(wc -l <"$tmp/err")
  if [[ $rc -ne 1 ]]; then
    echo "FAILED: $name: exit status $rc (1 expected; 153 = ended by SIGXFSZ)"; fehler=1
  fi
  if [[ $zeilen -ne 1 ]] || ! grep -q "File too large" "$tmp/err"; then
    echo "FAILED: $name: not one line naming the cause:"; cat "$tmp/err"; fehler=1
  fi
  if ! cmp -s "$tmp/before" "$target"; then
    echo "FAILED: $name: the old file changed"; fehler=1
  fi
  if compgen -G "$(dirname "$target")/.dozevuz-*" >/dev/null; then
    echo "FAILED: $name: a temporary file stayed:"; ls -a "$(dirname "$target")"; fehler=1
  fi
  [[ $fehler -eq 0 ]] && echo "ok: $name: $(cat "$tmp/err")"
}

mkdir "$tmp/logs" "$tmp/card" "$tmp/settings"
export DOZEVUZ_CONFIG_DIR="$tmp/settings"
# The old file: a small log; the new content is the 5 MB survey, which the
# 1 MiB limit stops in the middle.
head -c 2000 "$examples/survey-2024-03-15.txt" | head -n 20 >"$tmp/logs/out.txt"
pruefe "log" "$tmp/logs/out.txt" 2048 "$tool" resave "$examples/survey-2024-03-15.txt" "$tmp/logs/out.txt"

# CONFIG.VOK with no room at all.
"$tool" config "$tmp/card/CONFIG.VOK" >/dev/null || { echo "FAILED: config without a limit"; exit 1; }
pruefe "config" "$tmp/card/CONFIG.VOK" 0 "$tool" config "$tmp/card/CONFIG.VOK" --sync
exit $fehler
