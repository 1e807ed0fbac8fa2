#!/usr/bin/env bash
# Times the log reader beside pandas.read_csv and wc -l on one generated log
# and prints the ratios. Not part of the tests.
#
#   bench/compare.sh [ROWS [CHANNELS]]      (default 1000000 4)
#
# BUILD may name an existing build folder (configured with -DDZ_BUILD_BENCH=ON);
# pandas comes from Debian's python3-pandas (for the system python3), installed here
# when missing.
set -euo pipefail

ROWS=${1:-1000000}
CHANNELS=${2:-4}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build-bench}

PY=/usr/bin/python3
if ! $PY -c 'import pandas' 2>/dev/null; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq python3-pandas >/dev/null
fi

if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DDZ_BUILD_BENCH=ON -DDZ_MODEL_ONLY=ON >/dev/null
fi
cmake --build "$BUILD" -j2 --target loggen logrss >/dev/null

FILE=$(mktemp /tmp/dz-compare-XXXXXX.txt)
trap 'rm -f "$FILE"' EXIT
"$BUILD/bench/logdata/loggen" "$FILE" "$ROWS" "$CHANNELS"
echo "log: $ROWS rows x $CHANNELS channels, $(stat -c %s "$FILE") bytes"

"$PY" - "$FILE" "$CHANNELS" "$BUILD/bench/logdata/logrss" <<'PY'
import re, subprocess, sys, time
import numpy as np
import pandas as pd

path, channels, logrss = sys.argv[1], int(sys.argv[2]), sys.argv[3]

def best(f, runs=3):
    return min(f() for _ in range(runs))

def ours():
    out = subprocess.run([logrss, path], check=True, capture_output=True, text=True).stdout
    return float(re.search(r"read ([0-9.]+) s", out).group(1))

def wc():
    t = time.perf_counter()
    subprocess.run(["wc", "-l", path], check=True, capture_output=True)
    return time.perf_counter() - t

def pandas():
    t = time.perf_counter()
    # Date and time share the first field; the values follow; the trailer
    # lines begin with '#'.
    df = pd.read_csv(path, sep=";", decimal=",", skiprows=1, header=None, comment="#",
                     usecols=range(channels + 1),
                     dtype={i: np.float32 for i in range(1, channels + 1)} | {0: str})
    df[0] = pd.to_datetime(df[0], format="%d.%m.%Y %H:%M:%S,%f")
    return time.perf_counter() - t

t_ours, t_pandas, t_wc = best(ours), best(pandas), best(wc)
print(f"our reader      {t_ours:8.3f} s")
print(f"pandas.read_csv {t_pandas:8.3f} s   ratio pandas/ours {t_pandas / t_ours:6.2f}")
print(f"wc -l           {t_wc:8.3f} s   ratio ours/wc     {t_ours / t_wc:6.2f}")
PY
