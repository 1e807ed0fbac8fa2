#!/usr/bin/env bash
# Runs dozevuz-tool on the example files, on allrows.txt (a log with every
# kind of row, reserved channels, criteria, range and title) and on
# walk-log.txt with a GPX track, and compares every output byte for byte with
# the files in expected/. A change of behaviour shows up here as a diff; when
# it is wanted, write the new outputs with --update and commit them with the
# change.
#
#   tests/golden/check.sh TOOL [--update]
set -euo pipefail
tool="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
update="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"
examples="$here/../../examples"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="$work/out"
mkdir -p "$out" "$work/cfg"
export DOZEVUZ_CONFIG_DIR="$work/cfg" LC_ALL=C.UTF-8 LANG= LC_MESSAGES= TZ=UTC

run() { # name, then the tool's arguments; records stdout, stderr and status
  local name="$1"; shift
  local rc=0
  (cd "$work" && "$tool" "$@" >"$out/$name.out" 2>"$out/$name.err") || rc=$?
  echo "$rc" >"$out/$name.rc"
}

cp "$here/allrows.txt" "$examples/survey-2024-03-15.txt" "$work/"
for log in allrows.txt survey-2024-03-15.txt; do
  b="${log%.txt}"
  run "$b.info" info "$log"
  run "$b.info-json" info "$log" --json
  run "$b.stats" stats "$log" --columns 7
  run "$b.stats-all-json" stats "$log" --all --json
  run "$b.stats-range" stats "$log" --range 2:17 --columns 3
  run "$b.resave" resave "$log" "$b.resaved.txt"
  cp "$work/$b.resaved.txt" "$out/$b.resaved.txt" 2>/dev/null || true
  run "$b.csv" csv "$log" "$b.csv"
  cp "$work/$b.csv" "$out/$b.csv" 2>/dev/null || true
  run "$b.csv-semi" csv "$log" "$b.semi.csv" --sep ';' --decimal ,
  cp "$work/$b.semi.csv" "$out/$b.semi.csv" 2>/dev/null || true
done
run presets presets
run presets-json presets --json
run presets-de SL de presets
run config-default config CONFIG1.VOK --time "2024-03-15 09:30:00"
run config-preset config CONFIG2.VOK --preset "Factory Setting mG" --set eAPO=off --internal \
  --time "2030-12-31 23:59:59" --sync
run config-bad config CONFIG3.VOK --preset "no such preset" --time "2024-03-15 09:30:00"
for f in CONFIG1.VOK CONFIG2.VOK CONFIG3.VOK; do
  if [[ -f "$work/$f" ]]; then od -An -tx1 -v "$work/$f" >"$out/$f.hex"; fi
done
run info-missing info no-such-file.txt

# The KML map of a one-minute walk along the track gpsbabel wrote: the log's
# clock one hour ahead of the GPS clock (the proposed shift), then every choice
# changed, then a GPX file that is refused.
cp "$here/walk-log.txt" "$here/../data/gps/babel-track.gpx" "$here/../data/gps/billion-laughs.gpx" "$work/"
run walk.kml-auto kml walk-log.txt babel-track.gpx walk-auto.kml
cp "$work/walk-auto.kml" "$out/walk-auto.kml" 2>/dev/null || true
run walk.kml-choices kml walk-log.txt babel-track.gpx walk-choices.kml \
  --shift 3605 --step 10s --value avg --scale 10 --channels shown
cp "$work/walk-choices.kml" "$out/walk-choices.kml" 2>/dev/null || true
run walk.kml-refused kml walk-log.txt billion-laughs.gpx walk-refused.kml
if [[ -e "$work/walk-refused.kml" ]]; then cp "$work/walk-refused.kml" "$out/"; fi

# Outputs above 64 KiB are kept as their SHA-256 only (the repository stays small);
# rerun with a kept folder to see the text: GOLDEN_KEEP=DIR keeps the outputs there.
for f in "$out"/*; do
  if (( $(stat -c %s "$f") > 65536 )); then
    sha256sum <"$f" | cut -d' ' -f1 >"$f.sha256"
    rm "$f"
  fi
done
if [[ -n "${GOLDEN_KEEP:-}" ]]; then mkdir -p "$GOLDEN_KEEP"; cp -r "$work"/. "$GOLDEN_KEEP"/; fi

if [[ "$update" == "--update" ]]; then
  rm -rf "$here/expected"
  cp -r "$out" "$here/expected"
  echo "golden: wrote $(ls "$here/expected" | wc -l) files to $here/expected"
  exit 0
fi
if ! diff -r "$here/expected" "$out"; then
  echo "golden: the outputs above differ from tests/golden/expected" >&2
  exit 1
fi
echo "golden: $(ls "$out" | wc -l) outputs identical"
