#!/usr/bin/env bash
# scripts/setup on made-up machines: the system's tools (uname, id,
# dpkg-query, apt-get, sudo, brew) are stand-ins on PATH that say what the
# case needs and write down how they were called.
#
#   setup_test.sh PATH-TO-SCRIPTS-SETUP
set -uo pipefail
setup=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/dz-setup-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

# Real tools the script may use besides the stand-ins.
mkdir -p "$tmp/tools"
for t in grep env cat; do
  ln -s "$(command -v "$t")" "$tmp/tools/$t"
done

# stand-in NAME BODY: a small program in the case's folder
stand_in() {
  printf '#!/bin/bash\n%s\n' "$2" > "$bin/$1"
  chmod +x "$bin/$1"
}

fehler=0
n=0
# run_case NAME SYSTEM UID SUDO(yes/no) BREW(yes/no) MISSING EXPECTED-RC EXPECTED-CALLS EXPECTED-MESSAGE
run_case() {
  local name=$1 system=$2 uid=$3 sudo=$4 brew=$5 missing=$6 want_rc=$7 want_calls=$8 want_msg=$9
  n=$((n + 1))
  bin="$tmp/case$n"
  mkdir -p "$bin"
  : > "$bin/calls"
  stand_in uname "echo $system"
  stand_in id "echo $uid"
  stand_in dpkg-query 'for a in "$@"; do :; done; case " '"$missing"' " in *" $a "*) echo "unknown ok not-installed";; *) echo "install ok installed";; esac'
  stand_in apt-get 'echo "apt-get $*" >> '"$bin/calls"
  if [[ $sudo == yes ]]; then
    stand_in sudo 'echo "sudo $*" >> '"$bin/calls"'; exec "$@"'
  fi
  if [[ $brew == yes ]]; then
    stand_in brew 'if [[ $1 == list ]]; then case " '"$missing"' " in *" $3 "*) exit 1;; esac; exit 0; fi; echo "brew $*" >> '"$bin/calls"
  fi
  local out rc calls
  out=$(PATH="$bin:$tmp/tools" /bin/bash "$setup" 2>&1)
  rc=$?
  calls=$(cat "$bin/calls")
  if [[ $rc != "$want_rc" || $calls != "$want_calls" || $out != *"$want_msg"* ]]; then
    echo "FAILED: $name"
    echo "  exit $rc, expected $want_rc"
    echo "  calls:    $(echo "$calls" | tr '\n' '|')"
    echo "  expected: $(echo "$want_calls" | tr '\n' '|')"
    echo "  output:   $out"
    echo "  expected to contain: $want_msg"
    fehler=1
  else
    echo "ok: $name"
  fi
}

run_case "user, all installed" Linux 1000 no no "" 0 "" ""
run_case "user without sudo, one package missing" Linux 1000 no no "libgmock-dev" 1 "" \
  "Run this as root, then start again:
  apt-get update && apt-get install -y --no-install-recommends libgmock-dev"
run_case "user with sudo" Linux 1000 yes no "libgmock-dev ccache" 0 \
  "sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
apt-get update -qq
sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ccache libgmock-dev -qq
apt-get install -y --no-install-recommends ccache libgmock-dev -qq" "setup: installing ccache libgmock-dev"
run_case "root" Linux 0 no no "cmake" 0 \
  "apt-get update -qq
apt-get install -y --no-install-recommends cmake -qq" ""
run_case "root, all installed" Linux 0 yes no "" 0 "" ""
run_case "macOS, one formula missing" Darwin 501 no yes "googletest" 0 "brew install googletest" ""
run_case "macOS, all installed" Darwin 501 no yes "" 0 "" ""
run_case "macOS without Homebrew" Darwin 501 no no "" 1 "" \
  "brew install cmake ninja qt pugixml googletest google-benchmark"
exit "$fehler"
