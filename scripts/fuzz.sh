#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz into ./build-fuzz (clang 14, libFuzzer, ASan and UBSan) and
# runs one for SECONDS, or all of them, as many side by side as there are cores:
#   scripts/fuzz.sh NAME SECONDS
#   scripts/fuzz.sh all SECONDS
# A run starts a fresh folder build-fuzz/runs/NAME: corpus/ (what the run found, grown from the
# committed tests/fuzz/corpus/NAME, which is only read), crashes/ (inputs that crashed, hung or
# leaked) and fuzz.log. Exits non-zero when a run found one, naming its input.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
targets=(prefs player_data scene template input_script build_settings remote_config)

usage() {
  echo "usage: scripts/fuzz.sh NAME|all SECONDS   (NAME: ${targets[*]})" >&2
  exit 2
}
[ $# -eq 2 ] && [[ "$2" =~ ^[1-9][0-9]*$ ]] || usage
if [ "$1" = all ]; then
  names=("${targets[@]}")
elif [[ " ${targets[*]} " == *" $1 "* ]]; then
  names=("$1")
else
  usage
fi
seconds=$2

cd "$root"
scripts/install-deps.sh fuzz
build=build-fuzz
# -O1, as libFuzzer advises: quicker to build, and stacks that still read well; -g1 is enough for
# their file:line.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DCMAKE_CXX_COMPILER=clang++-14 -DZEN_FUZZ=ON -DZEN_BUILD_TESTS=OFF -DZEN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "${names[@]/#/fuzz_}"

symbolizer="$(command -v llvm-symbolizer-14 || true)"
export ASAN_SYMBOLIZER_PATH="$symbolizer"
export UBSAN_OPTIONS=print_stacktrace=1

# The dictionaries of a target: JSON tokens for the JSON files, then its own names.
dictionaries() {
  case "$1" in
    player_data) echo player_data ;;
    scene | template) echo json content ;;
    *) echo json "$1" ;;
  esac
}

# The figures of a libFuzzer status line ("#4 INITED cov: 1148 ft: 1838 corp: 3/339b ...").
figure() { sed -nE "s/.*$1: ([0-9]+).*/\\1/p" <<<"$2"; }

# One target's run; its exit status goes to the run's folder.
fuzz() {
  local name=$1 work="$build/runs/$1" status=0
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/crashes" "$work/tmp"
  for d in $(dictionaries "$name"); do cat "tests/fuzz/dict/$d.dict"; done >"$work/fuzz.dict"
  # A hang is an input that runs over 10 s; the targets' own temporary folders go in the run's folder.
  TMPDIR="$work/tmp" "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="$work/fuzz.dict" -artifact_prefix="$work/crashes/" -print_final_stats=1 \
    "$work/corpus" "tests/fuzz/corpus/$name" >"$work/fuzz.log" 2>&1 || status=$?
  echo "$status" >"$work/status"
}

# What a run did, and whether it failed.
report() {
  local name=$1 work="$build/runs/$1" status start end runs rate crashes
  status="$(cat "$work/status")"
  start="$(grep -m1 -E '^#[0-9]+\s+INITED' "$work/fuzz.log" || true)"
  end="$(grep -E '^#[0-9]+\s+(DONE|pulse|NEW|REDUCE)' "$work/fuzz.log" | tail -n1 || true)"
  runs="$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$work/fuzz.log")"
  rate="$(sed -nE 's/^stat::average_exec_per_sec: *([0-9]+)/\1/p' "$work/fuzz.log")"
  echo "fuzz $name: ${seconds} s, ${runs:-?} inputs (${rate:-?}/s), cov $(figure cov "$start") -> $(figure cov "$end")," \
    "ft $(figure ft "$start") -> $(figure ft "$end"), corpus $(find "$work/corpus" -type f | wc -l) new files"

  crashes=("$work/crashes"/*)
  if [ "$status" -ne 0 ] || [ -e "${crashes[0]}" ]; then
    echo "fuzz $name: FAILED (status $status); the log is $work/fuzz.log" >&2
    grep -E '^==[0-9]+==ERROR|^SUMMARY|fuzz check failed|Test unit written' "$work/fuzz.log" >&2 || tail -n 20 "$work/fuzz.log" >&2
    for input in "${crashes[@]}"; do [ -e "$input" ] && echo "fuzz $name: input $input" >&2; done
    return 1
  fi
}

# Each target is one process on one thread, so as many run side by side as there are cores.
for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n; done
  fuzz "$name" &
done
wait

failed=()
for name in "${names[@]}"; do
  report "$name" || failed+=("$name")
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: ${failed[*]} found a crash, hang or leak" >&2
  exit 1
fi
