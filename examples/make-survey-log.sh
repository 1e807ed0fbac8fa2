#!/usr/bin/env bash
# Makes the example survey log: a walk through a flat, logged every 100 ms
# for two and a half hours. Channels: the three field axes X, Y, Z in nT,
# their vector sum "3D" and the high-frequency analyser's output HF in mV.
# The log carries comments, a stretch of error rows (the probe was
# unplugged), one audio comment with its WAV beside the log, the edge
# criterion of the sum channel, the visible range and a title.
#
#   examples/make-survey-log.sh [OUTPUT.txt [DOZEVUZ-TOOL]]
#
# The numbers come from a fixed pseudo-random sequence, so the output is the
# same on every run. The rows are passed through the program's own log writer
# (dozevuz-tool resave; scripts/build makes build/dozevuz-tool), so that
# opening and saving the example changes nothing.
#
# The WAV beside the log is kept when it is there. A missing one is spoken
# with espeak-ng, or else made as a short tone with sox; it must exist before
# the log is written, since the writer keeps only audio links to readable WAVs.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/survey-2024-03-15.txt}"
tool="${2:-$here/../build/dozevuz-tool}"
dir="$(dirname "$out")"
wav="survey-bedroom.wav"

if [[ ! -x "$tool" ]]; then
  echo "make-survey-log.sh: $tool is missing; build it first with scripts/build" >&2
  exit 1
fi
if [[ ! -f "$dir/$wav" ]]; then
  if command -v espeak-ng >/dev/null 2>&1; then
    espeak-ng -s 150 -w "$dir/$wav" "Bedroom. Next to the night storage heater. The reading jumps when it switches on."
  elif command -v sox >/dev/null 2>&1; then
    sox -n -r 16000 -c 1 -b 16 "$dir/$wav" synth 3 sine 440 vol 0.3
  else
    echo "make-survey-log.sh: $dir/$wav is missing; install espeak-ng or sox to make it" >&2
    exit 1
  fi
fi

# The generated rows go to a file beside the output, where the WAV is found.
raw="$(mktemp "$dir/.survey-rows.XXXXXX")"
trap 'rm -f "$raw"' EXIT

LC_ALL=C awk -v rows=90000 -v wav="$wav" '
function rnd() { seed = (seed * 1103515245 + 12345) % 2147483648; return seed / 2147483648 }
function gauss(   u, v) { u = rnd(); if (u < 1e-9) u = 1e-9; v = rnd(); return sqrt(-2 * log(u)) * cos(6.283185307 * v) }
# about the log writer'"'"'s number patterns, with a decimal comma (the
# writer has the last word)
function val(v,   s) {
  if (v < 10) s = sprintf("%.3f", v); else if (v < 100) s = sprintf("%.2f", v);
  else if (v < 1000) s = sprintf("%.1f", v); else s = sprintf("%.0f", v);
  sub(/\./, ",", s); return s
}
function hex(t,   i, s) { s = ""; for (i = 1; i <= length(t); i++) s = s sprintf("%02X", ord[substr(t, i, 1)]); return s }
BEGIN {
  for (i = 32; i < 127; i++) ord[sprintf("%c", i)] = i
  ord["\n"] = 10
  seed = 20240315
  printf "BBBBUr Date;\"X\";\"Y\";\"Z\";\"3D\";\"HF\";User\r\n"
  t0 = (9 * 3600 + 30 * 60) * 1000   # 09:30:00 in ms
  bx = 12; by = -7; bz = 18; hf = 4
  for (r = 0; r < rows; r++) {
    ms = t0 + r * 100
    h = int(ms / 3600000); m = int(ms / 60000) % 60; s = int(ms / 1000) % 60; z = ms % 1000
    # slow drift of the background, mains hum as noise
    bx += 0.02 * gauss(); by += 0.02 * gauss(); bz += 0.02 * gauss()
    x = bx + 1.5 * gauss(); y = by + 1.5 * gauss(); zz = bz + 1.5 * gauss()
    # rooms: the kitchen (induction hob), the bedroom (a night storage heater)
    if (r >= 12000 && r < 21000) { x += 35 + 8 * sin(r / 40); zz += 22 }
    if (r >= 40000 && r < 52000) { f = exp(-((r - 46000) / 2500) ^ 2); x += 480 * f; y += -220 * f; zz += 310 * f }
    # a switching device: sudden steps every few minutes in the hall
    if (r >= 60000 && r < 70000 && int(r / 1800) % 2 == 0) { y += 90; x += 40 }
    # a passing tram outside
    if (r >= 78000 && r < 78600) { f = sin((r - 78000) / 600 * 3.14159); zz += 650 * f; x += 140 * f }
    d = sqrt(x * x + y * y + zz * zz)
    hf = 0.97 * hf + 0.03 * (4 + 2 * gauss())
    hv = hf + ((r >= 25000 && r < 33000) ? 60 + 40 * sin(r / 7) + 10 * gauss() : 0)
    if (hv < 0) hv = -hv
    text = ""
    if (r == 12300) text = "c" hex("Kitchen\nhob switched on")
    if (r == 27000) text = "CWLAN router,\"living room\""
    if (r == 46000) text = "c" hex("Bedroom\nnight storage heater")
    if (r == 46200) text = "A" wav
    if (r == 64000) text = "c" hex("Hall: timer relay")
    if (r == 78300) text = "Tram passing (plain note)"
    if (r >= 55000 && r < 55120) text = "E1"   # probe unplugged
    printf "%02d.03.2024 %02d:%02d:%02d,%03d;%s;%s;%s;%s;%s;%s\r\n", 15, h, m, s, z, val(x), val(y), val(zz), val(d), val(hv), text
  }
  printf "#C3 3D,Total,3, 8.00000000000000E+001\r\n"
  printf "#R0 %d\r\n", rows - 1
  printf "#T\"Survey Flat 3\",\"15.03.2024, second floor\"\r\n"
}' > "$raw"

"$tool" resave "$raw" "$out" >/dev/null
echo "wrote $out"
