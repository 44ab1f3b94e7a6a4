#!/usr/bin/env bash
# Runs every command form on every sample file with two builds of the tool, the
# one of commit BASE and the one of this checkout, and reports every run whose
# standard output, standard error, exit code or files differ byte for byte.
#
#   tests/compare_with_base.sh BASE
#
# BASE is any commit name git knows (main, HEAD~3, a hash). Its tree is taken
# with `git archive` into a temporary directory and built there; the checkout
# this script sits in is built as it stands (uncommitted edits included) in a
# temporary build directory too, so nothing of the caller's tree is touched.
# The sources of the runs are the files under tests/fixtures/ and examples/ of
# this checkout and the raw files that ngspice makes from a few small netlists
# written here (skipped with a note where ngspice is missing). Each run has an
# empty directory of its own; both builds are called as "tracemill" with the
# same relative names, so that their messages and outputs can match.
#
# Environment:
#   TRACEMILL_COMPARE_BUILD       a build directory of this checkout whose
#                                 tracemill to use instead of building one
#   TRACEMILL_COMPARE_JOBS        runs side by side (default: the number of cores)
#   TRACEMILL_COMPARE_BUILD_JOBS  compile jobs of each build (default 4)
#   TRACEMILL_COMPARE_KEEP=1      keep the temporary directory (it is kept anyway
#                                 when runs differ, to look into them)
#   TRACEMILL_COMPARE_SHOW        differing cases to describe (default 40; the
#                                 summary counts them all)
#   TRACEMILL_COMPARE_LEFT_ALONE  a file name that the new build's runs may
#                                 leave beside their files, left out of the
#                                 comparison (the Windows program's lock file,
#                                 tests/compare_windows.sh)
#   TRACEMILL_COMPARE_BASE_EDIT   a program run in the directory of each
#                                 case's base run once it has ended, with the
#                                 names put there before the run (joined by
#                                 ':') and the case's arguments; it may
#                                 rewrite the base's files into what the new
#                                 build is to leave (the Windows program's
#                                 text files, tests/compare_windows.sh)
#
# Exit code: 0 when every run agrees, 1 when any differs, 2 when the builds or
# the set-up fail.

# The trap and the functions that xargs runs are called indirectly.
# shellcheck disable=SC2317
set -euo pipefail

usage() {
  echo "usage: $0 BASE   (a commit: main, HEAD~1, a hash)" >&2
  exit 2
}
die() {
  echo "compare_with_base: $*" >&2
  exit 2
}

[[ $# -eq 1 && $1 != -* ]] || usage
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
base_name=$1
base_commit=$(git -C "$root" rev-parse --verify --quiet "$base_name^{commit}") ||
  die "not a commit: $base_name"
jobs=${TRACEMILL_COMPARE_JOBS:-$(nproc)}
build_jobs=${TRACEMILL_COMPARE_BUILD_JOBS:-4}
show=${TRACEMILL_COMPARE_SHOW:-40}
started=$SECONDS

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tracemill-compare.XXXXXX")
keep=${TRACEMILL_COMPARE_KEEP:-0}
cleanup() {
  if [[ $keep == 1 ]]; then
    echo "kept: $scratch"
  else
    rm -rf "$scratch"
  fi
}
trap cleanup EXIT
mkdir -p "$scratch/bin/base" "$scratch/bin/new" "$scratch/in" "$scratch/cases" "$scratch/decks"

# ---------------------------------------------------------------- the builds

# Configures and builds the tool alone from source tree $1 in $2; the log goes
# to $2.log.
build_tool() {
  local src=$1 dir=$2
  {
    cmake -S "$src" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DTRACEMILL_TESTS=OFF &&
      cmake --build "$dir" --target tracemill -j "$build_jobs"
  } >"$dir.log" 2>&1
}

# Waits for build job $1 (pid) named $2 whose log is $3; on failure shows the
# end of the log and returns 1.
await_build() {
  wait "$1" && return 0
  tail -n 20 "$3" >&2
  echo "compare_with_base: the build of $2 failed (log above)" >&2
  return 1
}

mkdir -p "$scratch/base-src"
git -C "$root" archive --format=tar "$base_commit" | tar -x -C "$scratch/base-src" ||
  die "cannot extract $base_name"
build_tool "$scratch/base-src" "$scratch/base-build" &
base_pid=$!
built=0
if [[ -n ${TRACEMILL_COMPARE_BUILD:-} ]]; then
  [[ -x $TRACEMILL_COMPARE_BUILD/tracemill ]] ||
    die "no tracemill in TRACEMILL_COMPARE_BUILD=$TRACEMILL_COMPARE_BUILD"
  new_bin=$(cd "$TRACEMILL_COMPARE_BUILD" && pwd)/tracemill
  new_what="the build in $TRACEMILL_COMPARE_BUILD"
else
  build_tool "$root" "$scratch/new-build" &
  new_pid=$!
  await_build "$new_pid" "this checkout" "$scratch/new-build.log" || built=1
  new_bin=$scratch/new-build/tracemill
  new_what="this checkout ($root)"
fi
await_build "$base_pid" "$base_name" "$scratch/base-build.log" || built=1
[[ $built == 0 ]] || exit 2
cp "$scratch/base-build/tracemill" "$scratch/bin/base/tracemill"
cp "$new_bin" "$scratch/bin/new/tracemill"
build_seconds=$((SECONDS - started))

# ---------------------------------------------------------------- the sources

(cd "$root" && find tests/fixtures examples -type f -print0 | xargs -0 cp --parents -t "$scratch/in")
committed=$(find "$scratch/in" -type f | wc -l)

# Netlists of an RC low-pass and a divider: transient, AC and DC analyses, a
# nested DC sweep (several sweeps in one plot), operating points, a batch run
# of several analyses (several plots) and a loop of transient runs (one plot
# per run). Each is run twice, for binary and for ASCII files.
write_decks() {
  local d=$scratch/decks
  local rc='V1 in 0 DC 0.5 AC 1 PULSE(0 1 0.1m 10u 10u 0.4m 1m)
R1 in out 1k
C1 out 0 100n'
  local divider='V1 in 0 DC 1
V2 b 0 DC 0
R1 in out 1k
R2 out b 2k'
  printf '* rc low-pass, transient\n%s\n.tran 50u 1m\n' "$rc" >"$d/tran.cir"
  printf '* rc low-pass, transient, finer steps\n%s\n.tran 20u 1m\n' "$rc" >"$d/tran_fine.cir"
  printf '* rc low-pass, ac\n%s\n.ac dec 10 1 100k\n' "$rc" >"$d/ac.cir"
  printf '* rc low-pass, ac, wider\n%s\n.ac dec 7 10 1meg\n' "$rc" >"$d/ac_wide.cir"
  printf '* divider, nested dc sweep\n%s\n.dc V1 0 1 0.25 V2 0 2 1\n' "$divider" >"$d/dc_nested.cir"
  printf '* divider, operating point\n%s\n.op\n' "$divider" >"$d/op.cir"
  printf '* rc low-pass, several analyses\n%s\n.op\n.ac dec 5 10 100k\n.dc V1 0 1 0.25\n.tran 100u 1m\n' \
    "$rc" >"$d/batch.cir"
  local form
  for form in binary ascii; do
    # shellcheck disable=SC2016  # $r is ngspice's loop variable
    printf '* rc low-pass, a loop of transient runs\n%s\n.control\nset filetype=%s\nset appendwrite
foreach r 1k 2k 4k\n  alter R1 $r\n  tran 100u 1m\n  write ../in/gen/loop_%s.raw v(in) v(out)\nend\n.endc\n.end\n' \
      "$rc" "$form" "$form" >"$d/loop_$form.cir"
  done
}

# Runs the netlists; each -r deck gives <name>_binary.raw and <name>_ascii.raw.
make_ngspice_files() {
  mkdir -p "$scratch/in/gen"
  write_decks
  local deck name
  (
    cd "$scratch/decks" || exit 1
    for deck in tran tran_fine ac ac_wide dc_nested op batch; do
      cp "$deck.cir" "${deck}_ascii.cir"
      printf '.options filetype=ascii\n.end\n' >>"${deck}_ascii.cir"
      printf '.end\n' >>"$deck.cir"
      ngspice -b -r "../in/gen/${deck}_binary.raw" "$deck.cir" </dev/null >"$deck.log" 2>&1 || exit 1
      ngspice -b -r "../in/gen/${deck}_ascii.raw" "${deck}_ascii.cir" </dev/null >"${deck}_ascii.log" 2>&1 ||
        exit 1
    done
    # A deck of control lines alone ends with exit code 1 ("no simulations
    # run"), so the file it writes is what tells.
    for name in loop_binary loop_ascii; do
      ngspice -b "$name.cir" </dev/null >"$name.log" 2>&1 || true
      [[ -s ../in/gen/$name.raw ]] || exit 1
    done
  ) || die "ngspice failed on a netlist (logs in $scratch/decks)"
}

ngspice_note=""
if command -v ngspice >/dev/null 2>&1; then
  make_ngspice_files
else
  ngspice_note=" (ngspice not found: no files of its own)"
fi
made=$(($(find "$scratch/in" -type f | wc -l) - committed))

# The sources as they were, to check that no run wrote into them.
sources_sums() { (cd "$scratch/in" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
sources_sums >"$scratch/sources.sha256"

# ---------------------------------------------------------------- the cases

# A case is one line of fields, each ended by \x1f: its number, the file given
# as standard input (or empty), the names of files to put in its directory
# before the run (separated by ':', or empty), then the arguments.
cases=$scratch/cases.list
: >"$cases"
count=0
S=$'\x1f'

# Adds a case: add_case STDIN PRE ARG...
add_case() {
  local line="$count$S$1$S$2$S" arg
  shift 2
  for arg in "$@"; do line+="$arg$S"; done
  printf '%s\n' "$line" >>"$cases"
  count=$((count + 1))
}
# Adds a case with nothing before it: plain ARG...
plain() { add_case "" "" "$@"; }

# The sources as the runs name them: their directory is three levels up.
up=../../../in
mapfile -t sources < <(cd "$scratch/in" && find . -type f | sed 's|^\./||' | sort)

wildcard='*'
for rel in "${sources[@]}"; do
  f=$up/$rel
  plain -i "$f"
  plain -iv "$f"
  for l in c ca cb cs cas cz caz cw csw cszw cabz; do plain "-$l" "$f" out.raw; done
  plain -e "$f" out.raw 11
  plain -el "$f" out.raw 7
  plain -ev "$f" out.raw 11
  plain -ea "$f" out.raw 11
  plain -ew "$f" out.raw 11
  plain -eal "$f" out.raw 5 _eq
  plain -e "$f" out.raw 11 0 5e-4
  plain -eav "$f" out.raw 9 _r 1e1 1e3
  plain -x "$f" out.txt '' '' '' "$wildcard"
  plain -x0 "$f" out.txt %14.6e , '' "$wildcard"
  plain -x1 "$f" out.txt %15.7e ';' '#' 1 2
  plain -x3 "$f" out.txt %12.4g '\t' '#DATA' "$wildcard"
  plain -x5 "$f" out.txt %14.6e , '' "$wildcard"
  plain -x7 "$f" out.txt %14.6e , '#' "$wildcard"
  plain -xs3 "$f" out.txt %14.6e ' ' '#S' "$wildcard"
  plain -xt1 "$f" out.txt %14.6e , '' "$wildcard"
  plain -xt6 "$f" out.txt %14.6e , '#T' 0 1
  plain -x2id "$f" out.txt %14.6e , '#' "$wildcard"
  plain -x1apqrc "$f" out.txt %14.6e , '' "$wildcard"
  plain -x0 "$f" out.txt %14.6e , '' 'v(out)' 'V(OUT)' 0
  plain -x4q "$f" out.txt %10.3f ' ' '' 1
  plain -x0 "$f" out.txt %d , '' "$wildcard"
  for l in p pa pj paj; do plain "-$l" "$f" out.raw; done
  plain -t "$f" out.raw
  plain -ta "$f" out.raw
  plain -t "$f" out.raw 3
  if [[ $rel == *.txt ]]; then
    for l in tz tw taz tazw; do plain "-$l" "$f" out.raw; done
    plain -tz "$f" out.raw 2
    plain -t "$f" out.raw 0
    plain -t "$f" out.raw -1
    plain -t "$f" out.raw x
  fi
done

# Pairs of files of one kind for merge and n-merge, and two that do not fit
# (real with complex, a second file of fewer sweeps).
pairs=(
  tests/fixtures/ngspice/tran_binary.raw tests/fixtures/ngspice/tran_ascii.raw
  tests/fixtures/ngspice/ac_binary.raw tests/fixtures/ngspice/ac_ascii.raw
  tests/fixtures/ngspice/dc_binary.raw tests/fixtures/ngspice/dc_ascii.raw
  tests/fixtures/ngspice/noise_binary.raw tests/fixtures/ngspice/noise_ascii.raw
  tests/fixtures/ngspice/sweep_binary.raw tests/fixtures/ngspice/sweep_ascii.raw
  examples/tran.raw tests/fixtures/ngspice/tran_binary.raw
  examples/ac.raw tests/fixtures/ngspice/ac_ascii.raw
  examples/stepped.raw examples/stepped.raw
  examples/tran.raw examples/ac.raw
  examples/stepped.raw examples/tran.raw
)
if [[ -d $scratch/in/gen ]]; then
  pairs+=(
    gen/tran_binary.raw gen/tran_fine_ascii.raw
    gen/tran_fine_binary.raw gen/tran_ascii.raw
    gen/ac_binary.raw gen/ac_wide_ascii.raw
    gen/ac_wide_binary.raw gen/ac_ascii.raw
    gen/dc_nested_binary.raw gen/dc_nested_ascii.raw
    gen/loop_binary.raw gen/loop_ascii.raw
    gen/batch_binary.raw gen/batch_ascii.raw
    gen/op_binary.raw gen/op_ascii.raw
  )
fi
for ((k = 0; k < ${#pairs[@]}; k += 2)); do
  f1=$up/${pairs[k]}
  f2=$up/${pairs[k + 1]}
  for c in m n; do
    for l in "" l v a w al vw; do plain "-$c$l" "$f1" "$f2" out.raw _1 _2; done
    plain "-$c" "$f1" "$f2" out.raw '' ''
  done
  plain -m "$f2" "$f1" out.raw _a _b
done
for c in m n; do
  for l in m c d s t; do
    plain "-$c$l" "$up/tests/fixtures/ngspice/tran_binary.raw" "$up/examples/tran.raw" out.raw _1 _2
    plain "-$c$l" "$up/examples/ac.raw" "$up/tests/fixtures/ngspice/ac_binary.raw" out.raw _1 _2
  done
done

# Equalize: the interpolation letters, counts at the edges, numbers that are none.
eq=$up/tests/fixtures/ngspice/tran_binary.raw
for l in m c d s t; do plain "-e$l" "$eq" out.raw 11; done
for n in 1 2 0 -3 2001 abc 1e3; do plain -e "$eq" out.raw "$n"; done
plain -e "$eq" out.raw 11 x 1
plain -e "$eq" out.raw 11 5e-4 1e-4
plain -e "$eq" out.raw 11 _v 0 inf

# Existing outputs with and without o, a work file as destination, standard input.
tran=$up/examples/tran.raw
stepped=$up/examples/stepped.raw
multi=$up/tests/fixtures/ngspice/batch_binary.raw
add_case "" out.raw -c "$tran" out.raw
add_case "" out.raw -co "$tran" out.raw
add_case "" out2.raw -cs "$stepped" out.raw
add_case "" out2.raw -cso "$stepped" out.raw
add_case "" out.raw -eo "$tran" out.raw 11
add_case "" out.raw -e "$tran" out.raw 11
add_case "" out.raw -mo "$tran" "$tran" out.raw _1 _2
add_case "" out.raw -n "$tran" "$tran" out.raw _1 _2
add_case "" out.txt -x0 "$tran" out.txt %14.6e , '' "$wildcard"
add_case "" out.txt -xo0 "$tran" out.txt %14.6e , '' "$wildcard"
add_case "" out3.raw -p "$multi" out.raw
add_case "" out3.raw -po "$multi" out.raw
add_case "" out.raw -t "$up/examples/tran.txt" out.raw
add_case "" out.raw -to "$up/examples/tran.txt" out.raw
# shellcheck disable=SC2016  # the name of a work file
plain -c "$tran" 'tmp$x$y%z&_0.tmp'
plain -c "$tran" "$tran"
plain -c "$up/examples" out.raw
plain -c missing.raw out.raw
add_case "$tran" "" -i -
add_case "$stepped" "" -ca - out.raw
add_case "$multi" "" -pj - out.raw
add_case "$tran" "" -m - "$tran" out.raw _1 _2

# Help pages, the program's own options and command lines it refuses.
for h in h ha hc he hh hi hm hn hp ht hx hz hq; do plain "-$h"; done
plain --help
plain --version
plain
plain -a
plain -q
plain -i
plain -c "$tran"
plain -cq "$tran" out.raw
plain -ix "$tran"
plain -x0 "$tran" out.txt %14.6e ,
plain -m "$tran" out.raw
plain -e "$tran" out.raw 11 _a 0 1 2

# ---------------------------------------------------------------- the runs

# Quotes an argument for the report where the shell would need it.
quote_arg() {
  if [[ $1 =~ ^[A-Za-z0-9_./%+,:=-]+$ ]]; then
    printf '%s' "$1"
  else
    printf "'%s'" "${1//\'/\'\\\'\'}"
  fi
}

# Whether file $1 holds no NUL byte (so that a line diff of it means something).
is_text() { [[ $(tr -d '\000' <"$1" | wc -c) -eq $(wc -c <"$1") ]]; }

# A short hint of how files $1 and $2 differ: the byte and line of the first
# difference and the first differing lines of each (for a binary file, the
# line of the first difference where it is text, as in a header).
file_hint() {
  local where line a b
  where=$(cmp "$1" "$2" 2>&1 | head -n 1 | sed 's/.*differ: //; s/^cmp: //')
  printf '%s\n' "$where"
  if is_text "$1" && is_text "$2"; then
    diff "$1" "$2" | grep -m 1 '^<' | cut -c 1-150 | sed 's/^</      base:/' || true
    diff "$1" "$2" | grep -m 1 '^>' | cut -c 1-150 | sed 's/^>/      new: /' || true
  elif [[ $where =~ line\ ([0-9]+)$ ]]; then
    line=${BASH_REMATCH[1]}
    a=$(sed -n "${line}p" "$1" | cut -c 1-150 | tr '\000' '\001')
    b=$(sed -n "${line}p" "$2" | cut -c 1-150 | tr '\000' '\001')
    if ! LC_ALL=C grep -q '[^[:print:][:blank:]]' <<<"$a$b"; then
      printf '      base: %s\n      new:  %s\n' "$a" "$b"
    fi
  fi
}

# Runs case line $1 with both builds, each in an empty directory of its own,
# and compares what they gave. Prints the case's number, the exit code of the
# new build and "same" or "differs"; for a case that differs the report lands
# in its directory as "report", one that agrees leaves no directory.
run_case() {
  local -a fields args
  IFS=$'\x1f' read -r -a fields <<<"$1"
  local id=${fields[0]} input=${fields[1]} pre=${fields[2]}
  args=("${fields[@]:3}")
  local dir=$SCRATCH/cases/$id side rc name
  for side in base new; do
    mkdir -p "$dir/$side"
    (
      cd "$dir/$side" || exit 1
      if [[ -n $pre ]]; then
        local -a olds
        IFS=: read -r -a olds <<<"$pre"
        for name in "${olds[@]}"; do printf 'an older file\n' >"$name"; done
      fi
      rc=0
      PATH=$SCRATCH/bin/$side:$PATH timeout 60 tracemill "${args[@]}" \
        <"${input:-/dev/null}" >"../$side.out" 2>"../$side.err" || rc=$?
      echo "$rc" >"../$side.rc"
    )
  done
  [[ -z ${TRACEMILL_COMPARE_LEFT_ALONE:-} ]] || rm -f "$dir/new/$TRACEMILL_COMPARE_LEFT_ALONE"
  if [[ -n ${TRACEMILL_COMPARE_BASE_EDIT:-} ]]; then
    (cd "$dir/base" && "$TRACEMILL_COMPARE_BASE_EDIT" "$pre" "${args[@]}") || return 1
  fi
  local -a found=()
  local what
  for what in out err rc; do
    cmp -s "$dir/base.$what" "$dir/new.$what" || found+=("$what")
  done
  local new_rc
  new_rc=$(cat "$dir/new.rc")
  if diff -r --no-dereference -q "$dir/base" "$dir/new" >"$dir/files.diff" 2>&1; then
    if [[ ${#found[@]} -eq 0 ]]; then
      rm -rf "$dir"
      echo "$id $new_rc same"
      return 0
    fi
  else
    found+=(files)
  fi
  {
    printf '  ['
    local first=1 arg
    for arg in "${args[@]}"; do
      [[ $first == 1 ]] || printf ' '
      first=0
      quote_arg "${arg#../../../in/}"
    done
    [[ -z $input ]] || printf ' < %s' "${input#../../../in/}"
    [[ -z $pre ]] || printf '   (with %s there before)' "$pre"
    printf ']  case %s\n' "$id"
    for what in "${found[@]}"; do
      case $what in
        rc) printf '    exit code: base %s, new %s\n' "$(cat "$dir/base.rc")" "$new_rc" ;;
        out | err)
          printf '    std%s: ' "$what"
          file_hint "$dir/base.$what" "$dir/new.$what"
          ;;
        files)
          local line
          while read -r line; do
            if [[ $line =~ ^Files\ (.*)\ and\ (.*)\ differ$ ]]; then
              printf '    %s: ' "${BASH_REMATCH[1]#"$dir"/base/}"
              file_hint "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
            else
              printf '    %s\n' "${line//"$dir"\//}"
            fi
          done < <(head -n 5 "$dir/files.diff")
          ;;
      esac
    done
  } >"$dir/report"
  echo "$id $new_rc differs"
}

export SCRATCH=$scratch
export -f run_case quote_arg file_hint is_text
run_started=$SECONDS
# shellcheck disable=SC2016  # $1 is for the shell that xargs starts
xargs -a "$cases" -d '\n' -n 1 -P "$jobs" bash -c 'run_case "$1"' _ >"$scratch/results" ||
  die "a run could not be carried out"
run_seconds=$((SECONDS - run_started))
if ! sources_sums | cmp -s - "$scratch/sources.sha256"; then
  keep=1
  die "a run changed the sources under $scratch/in"
fi

# ---------------------------------------------------------------- the summary

mapfile -t differing < <(awk '$3 == "differs" { print $1 }' "$scratch/results" | sort -n)
[[ $(wc -l <"$scratch/results") -eq $count ]] || die "not every case was run"
codes=$(awk '{ n[$2]++ } END { for (c in n) printf "%s %s\n", c, n[c] }' "$scratch/results" |
  sort -n | awk '{ printf "%s%s: %s", sep, $1, $2; sep = ", " }')
short=$(git -C "$root" rev-parse --short "$base_commit")
[[ $short == "$base_name" ]] || short="$base_name, $short"
echo "base: $short; new: $new_what"
echo "files: $((committed + made)) ($committed under tests/fixtures and examples, $made made by ngspice$ngspice_note)"
echo "runs: $count cases, each with both builds ($((2 * count)) runs), $run_seconds s" \
  "($build_seconds s to build)"
echo "exit codes of the new build: $codes"
echo "differences: ${#differing[@]}"
if [[ ${#differing[@]} -gt 0 ]]; then
  # The command blocks of the differing cases, counted.
  printf '%s\n' "${differing[@]}" | awk -F '\037' 'NR == FNR { d[$1] = 1; next } ($1 in d) { n[$4]++ }
    END { for (c in n) printf "%s %s\n", c, n[c] }' - "$cases" | sort |
    awk '{ printf "%s%s: %s", sep, ($1 == "" ? "(none)" : $1), $2; sep = ", " } END { print "" }' |
    sed 's/^/by command: /'
fi
shown=0
for id in "${differing[@]}"; do
  if ((shown == show)); then
    echo "  ... and $((${#differing[@]} - shown)) more (reports under $scratch/cases/*/report)"
    break
  fi
  cat "$scratch/cases/$id/report"
  shown=$((shown + 1))
done
if [[ ${#differing[@]} -gt 0 ]]; then
  keep=1
  echo "each case's directory holds base/ and new/ (the files) and base.out, .err, .rc, new.*"
  exit 1
fi
exit 0
