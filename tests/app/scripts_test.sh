#!/usr/bin/env bash
# scripts/test, scripts/run and scripts/build on made-up machines: a copy of
# the scripts in a folder of its own, with stand-ins on PATH for the system's
# tools (uname, id, dpkg-query, apt-get, cmake, ctest, clang, symbolizer) that
# write down how they were called.
#
#   scripts_test.sh PATH-TO-SCRIPTS-FOLDER
set -uo pipefail
scripts=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/dz-scripts-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$tmp/tools"
for t in bash env grep cat dirname basename getconf mktemp find sed sort rm touch; do
  ln -s "$(command -v "$t")" "$tmp/tools/$t"
done

fehler=0
n=0
# run_case NAME SCRIPT MISSING CMAKE-FAILS(yes/no) WANT-RC WANT-CALLS WANT-OUTPUT
#   MISSING: packages dpkg-query calls missing (an ordinary user without sudo
#   cannot install them, so set-up fails); CMAKE-FAILS: the configuration fails.
run_case() {
  local name=$1 script=$2 missing=$3 cmake_fails=$4 want_rc=$5 want_calls=$6 want_out=$7
  n=$((n + 1))
  local repo="$tmp/repo$n" bin="$tmp/bin$n"
  mkdir -p "$repo" "$bin"
  cp -r "$scripts" "$repo/scripts"
  : > "$bin/calls"
  stand() { printf '#!/bin/bash\n%s\n' "$2" > "$bin/$1"; chmod +x "$bin/$1"; }
  stand uname "echo Linux"
  stand id "echo 1000"
  stand dpkg-query 'for a in "$@"; do :; done; case " '"$missing"' " in *" $a "*) echo "unknown ok not-installed";; *) echo "install ok installed";; esac'
  stand apt-get 'echo "apt-get $*" >> '"$bin/calls"
  stand clang++-14 'exit 0'
  stand llvm-symbolizer-14 'exit 0'
  local cmake_rc=0
  [[ $cmake_fails == yes ]] && cmake_rc=1
  stand cmake 'echo "cmake $*" >> '"$bin/calls"'; [[ $1 == -S ]] && exit '"$cmake_rc"'; exit 0'
  stand ctest 'echo "ctest $*" >> '"$bin/calls"
  local out rc calls
  out=$(cd "$tmp" && PATH="$bin:$tmp/tools" bash "$repo/scripts/$script" 2>&1)
  rc=$?
  calls=$(sed "s|$repo|REPO|g" "$bin/calls")
  if [[ $rc != "$want_rc" || $calls != "$want_calls" || $out != *"$want_out"* ]]; then
    echo "FAILED: $name"
    echo "  exit $rc, expected $want_rc"
    echo "  calls:    $(echo "$calls" | tr '\n' '|')"
    echo "  expected: $(echo "$want_calls" | tr '\n' '|')"
    echo "  output:   $out"
    echo "  expected to contain: $want_out"
    fehler=1
  else
    echo "ok: $name"
  fi
}

setup_msg="Run this as root, then start again:
  apt-get update && apt-get install -y --no-install-recommends cmake"
for s in test run build; do
  run_case "scripts/$s stops when set-up fails" "$s" "cmake" no 1 "" "$setup_msg"
done
run_case "a failing configuration fails the build step, and nothing runs after it" test "" yes 1 \
  "cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo" "scripts/test: build: "
exit "$fehler"
