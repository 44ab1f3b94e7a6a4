#!/usr/bin/env bash
# Holds the Windows program to the Linux program: every case of
# tests/compare_with_base.sh (every command form on every sample file and on
# ngspice's files) run by the Linux build of this checkout's last commit and
# by the cross-built tracemill.exe under wine, compared byte for byte.
#
#   tests/compare_windows.sh [WIN_BUILD]      (default build-win)
#
# Three differences are allowed, and only these:
# - the lock file "tmp$x$y%z&.lock", which stays on Windows;
# - the line ends of the text files of the system, CR LF on Windows: the
#   export's outputs and its work files _0, _3 and _4, the merged header
#   _12, and the header copies: the cleaned header alone in _0 (not merge's
#   points there, nor the scratch of a clean-up pass that refused its
#   source), the header scan's copy in _1 (or _2) where the run ended
#   before a clean-up pass began. The Linux program's files are rewritten
#   with every LF as CR LF (but an older file that an export left alone)
#   before they are compared: the Windows program's must be those bytes.
#   Every other file, standard output and standard error (binary on both
#   systems) are compared as they are;
# - numbers computed through the maths library (sin, cos, atan2, log10,
#   whose MinGW versions differ from glibc's by a few units in the last
#   place of a double): the outputs of vector interpolation (-e, -m and -n
#   without l) and of export (-x, its d, p and q forms). There the files and
#   standard output must be the same text with numbers that agree within four
#   units of their last printed digit, or within 1e-15 of each other; in a
#   binary raw file (compared as the Linux program's -ca text of it) within
#   two units in the last place of a single (2.5e-7 of the value). Exit
#   codes and standard error must be the same.
#
# Needs python3 for the text files and the comparison with tolerance. Exit
# code 0 when all agree, 1 when a case differs beyond that, 2 when the
# set-up fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
win_build=$(cd "${1:-$root/build-win}" && pwd)
[[ -x $win_build/tracemill.exe ]] || { echo "no tracemill.exe in $win_build" >&2; exit 2; }
command -v python3 >/dev/null || { echo "compare_windows: python3 is needed" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tracemill-windows.XXXXXX")
trap 'status=$?; if [[ $status == 0 ]]; then rm -rf "$work"; else echo "kept: $work" >&2; fi' EXIT
mkdir -p "$work/bin" "$work/tmp"
# The Windows program as "tracemill", run in the build's wine prefix. Every
# run of the program writes to standard output (a file here); a run that
# failed with nothing there never started (wine, busy, now and then fails a
# start) and is tried again.
cat >"$work/bin/tracemill" <<EOF
#!/bin/sh
for try in 1 2 3; do
  WINEPREFIX='$win_build/wine' '$root/cmake/wine-run' '$win_build/tracemill.exe' "\$@" && exit 0
  code=\$?
  [ -s /dev/stdout ] && exit \$code
done
exit \$code
EOF
chmod +x "$work/bin/tracemill"

# Rewrites the text files among the Linux program's files of one case (the
# current directory; its standard output in ../base.out) into what the
# Windows program writes, every LF as CR LF. Arguments: the names put there
# before the run, joined by ':', then the case's arguments.
cat >"$work/bin/text-files" <<'PYTHON'
#!/usr/bin/env python3
import os, sys

WORK = "tmp$x$y%z&_"
OLDER = b"an older file\n"  # what the comparison puts where an output exists

def header_alone(data, marker_needed):
    # Lines up to and including the first data marker line and nothing
    # after it; or, unless `marker_needed`, lines without any marker.
    lines = data.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    for i, line in enumerate(lines):
        words = line.split()
        if words and words[0] in (b"Values:", b"Binary:"):
            return i == len(lines) - 1 and data.endswith(b"\n")
    return not marker_needed

def text_file(name, data, args, pre, names, output):
    export = bool(args) and args[0].startswith("-x")
    # A clean-up pass that refused its source left its scratch file (_0) and
    # the header work file as raw files.
    cleaned = b"ERROR: The text data are out of step" not in output
    if name == WORK + "12.tmp":
        return True  # the merged header
    if name == WORK + "0.tmp":
        # The cleaned header alone, or export's head text (not the points
        # that merge keeps there).
        return cleaned and (export or header_alone(data, True))
    if name in (WORK + "3.tmp", WORK + "4.tmp"):
        return export
    if name == WORK + "1.tmp":
        return WORK + "0.tmp" not in names  # the header scan's copy, no pass begun
    if name == WORK + "2.tmp":
        return cleaned and header_alone(data, False)
    if export and not name.startswith(WORK):
        return not (name in pre and data == OLDER)
    return False

pre = [name for name in sys.argv[1].split(":") if name]
args = sys.argv[2:]
with open("../base.out", "rb") as f:
    output = f.read()
names = set(os.listdir("."))
for top, dirs, files in os.walk("."):
    for name in files:
        path = os.path.normpath(os.path.join(top, name))
        if os.path.islink(path):
            continue
        with open(path, "rb") as f:
            data = f.read()
        if text_file(path, data, args, pre, names, output):
            with open(path, "wb") as f:
                f.write(data.replace(b"\n", b"\r\n"))
PYTHON
chmod +x "$work/bin/text-files"

rc=0
TMPDIR=$work/tmp TRACEMILL_COMPARE_BUILD=$work/bin TRACEMILL_COMPARE_KEEP=1 \
  TRACEMILL_COMPARE_SHOW=0 TRACEMILL_COMPARE_LEFT_ALONE='tmp$x$y%z&.lock' \
  TRACEMILL_COMPARE_BASE_EDIT=$work/bin/text-files \
  bash "$root/tests/compare_with_base.sh" HEAD >"$work/compare.log" 2>&1 || rc=$?
sed -n '/^base:/,/^differences:/p' "$work/compare.log"
if [[ $rc == 2 ]]; then
  cat "$work/compare.log" >&2
  exit 2
fi
scratch=$(find "$work/tmp" -maxdepth 1 -name 'tracemill-compare.*' | head -n 1)
[[ -n $scratch ]] || exit 2

# Cases of its own where the maths library shows: vector interpolation onto
# fine grids and export's dB and phase forms of AC files, each run by both
# builds in empty directories as the comparison script runs them, numbered
# on from its cases.
id=$(($(wc -l <"$scratch/cases.list") + 1000))
extra=0
for source in examples/ac.raw tests/fixtures/ngspice/ac_binary.raw tests/fixtures/ngspice/ac_ascii.raw \
  tests/fixtures/ngspice/noise_binary.raw; do
  [[ -f $root/$source ]] || continue
  for args in "-ev SRC out.raw 997" "-eav SRC out.raw 1999" "-ea SRC out.raw 613 _e 1e3 9e4" \
    "-mav SRC SRC out.raw _1 _2" "-nv SRC SRC out.raw _1 _2" \
    "-x0dapq SRC out.txt %24.15e , # *" "-x3ipq SRC out.txt %g ; # *"; do
    read -r -a words <<<"${args//SRC/$root/$source}"
    dir=$scratch/cases/$id
    differs=0
    for side in base new; do
      mkdir -p "$dir/$side"
      (cd "$dir/$side" && { "$scratch/bin/$side/tracemill" "${words[@]}" </dev/null \
        >"../$side.out" 2>"../$side.err"; echo $? >"../$side.rc"; })
    done
    rm -f "$dir/new/tmp\$x\$y%z&.lock"
    (cd "$dir/base" && "$work/bin/text-files" "" "${words[@]}")
    for what in out err rc; do cmp -s "$dir/base.$what" "$dir/new.$what" || differs=1; done
    diff -r -q "$dir/base" "$dir/new" >/dev/null || differs=1
    printf '%s\x1f\x1f\x1f' "$id" >>"$scratch/cases.list"
    printf '%s\x1f' "${words[@]}" >>"$scratch/cases.list"
    printf '\n' >>"$scratch/cases.list"
    if [[ $differs == 1 ]]; then
      echo "  [${args//SRC/$source}]  case $id" >"$dir/report"
      rc=1
    else
      rm -rf "$dir"
    fi
    id=$((id + 1))
    extra=$((extra + 1))
  done
done
echo "cases of the maths library: $extra"
[[ $rc == 0 ]] && exit 0

python3 - "$scratch" <<'PYTHON'
import os, re, subprocess, sys, tempfile

scratch = sys.argv[1]
linux = os.path.join(scratch, "bin", "base", "tracemill")
cases = {}
with open(os.path.join(scratch, "cases.list"), "rb") as f:
    for line in f:
        fields = line.rstrip(b"\n").split(b"\x1f")[:-1]
        cases[fields[0].decode()] = [x.decode("utf-8", "replace") for x in fields[3:]]

NUMBER = re.compile(rb"([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)")

def unit(token):
    mantissa, _, exponent = token.lower().partition(b"e")
    digits = len(mantissa.partition(b".")[2])
    return 10.0 ** ((int(exponent) if exponent else 0) - digits)

def close(a, b, single):
    x, y = float(a), float(b)
    if abs(x - y) <= 1e-15 or abs(x - y) <= 4 * max(unit(a), unit(b)) * 1.0001:
        return True
    return single and abs(x - y) <= 2.5e-7 * max(abs(x), abs(y))

def same_text(a, b, single=False):
    pa, pb = NUMBER.split(a), NUMBER.split(b)
    if len(pa) != len(pb):
        return False
    for i, (x, y) in enumerate(zip(pa, pb)):
        if x == y:
            continue
        if i % 2 == 0 or not close(x, y, single):
            return False
    return True

def as_text(path):
    with tempfile.TemporaryDirectory() as d:
        subprocess.run([linux, "-ca", os.path.abspath(path), "t.raw"], cwd=d,
                       stdout=subprocess.DEVNULL, check=True)
        with open(os.path.join(d, "t.raw"), "rb") as f:
            return f.read()

def agrees(a_path, b_path):
    with open(a_path, "rb") as f:
        a = f.read()
    with open(b_path, "rb") as f:
        b = f.read()
    if a == b:
        return True
    if b"Binary:\n" in a and b"Binary:\n" in b:
        return same_text(as_text(a_path), as_text(b_path), single=True)
    return same_text(a, b)

def with_tolerance(args):
    letters = args[0] if args else ""
    return letters.startswith("-x") or (letters[:2] in ("-e", "-m", "-n") and "l" not in letters)

within, beyond = 0, []
for case in sorted(os.listdir(os.path.join(scratch, "cases")), key=int):
    d = os.path.join(scratch, "cases", case)
    if not os.path.exists(os.path.join(d, "report")):
        continue
    args = cases[case]
    ok = with_tolerance(args)
    for what in ("rc", "err"):
        ok = ok and open(os.path.join(d, "base." + what), "rb").read() == \
            open(os.path.join(d, "new." + what), "rb").read()
    names = sorted(os.listdir(os.path.join(d, "base")))
    ok = ok and names == sorted(os.listdir(os.path.join(d, "new")))
    ok = ok and agrees(os.path.join(d, "base.out"), os.path.join(d, "new.out"))
    for name in names:
        ok = ok and agrees(os.path.join(d, "base", name), os.path.join(d, "new", name))
    if ok:
        within += 1
    else:
        beyond.append(open(os.path.join(d, "report")).read())
print("within the tolerance of the maths library: %d; beyond it: %d" % (within, len(beyond)))
for report in beyond[:40]:
    sys.stdout.write(report)
sys.exit(1 if beyond else 0)
PYTHON
