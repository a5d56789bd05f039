#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: once as built for
# players, once under AddressSanitizer and UndefinedBehaviorSanitizer, then every fuzz program
# over its corpus and for a fixed number of new inputs.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DBRIMEL_WERROR=ON
cmake --build build --parallel "$(nproc)"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir build --output-on-failure --parallel "$(nproc)"

# The sanitizer tree: clang, so that the same build holds the libFuzzer programs of fuzz/.
cmake -S . -B build-sanitize "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBRIMEL_SANITIZE=ON -DBRIMEL_FUZZ=ON
cmake --build build-sanitize --parallel "$(nproc)"
export LSAN_OPTIONS="suppressions=$PWD/tools/sanitizers/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1
# LeakSanitizer's exit scan misreads the thread-local blocks of a library loaded late, and now and
# then crashes on them: Mesa's software driver loads its code generator when a screenshot first
# opens a window. Loaded with the program, its blocks are read right.
code_generator=$(ldd /usr/lib/*/dri/swrast_dri.so 2>/dev/null | awk '/libLLVM/ {print $3}' | head -n 1 || true)
LD_PRELOAD=$code_generator ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)"

# Each fuzz program replays its corpus, which keeps every input that once crashed a reader, then
# tries new inputs from a fixed seed; those go to a scratch directory, not into the corpus.
fuzz_runs=20000
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
pids=()
for program in build-sanitize/fuzz/fuzz_*; do
    reader=${program##*/fuzz_}
    # An input that fails is kept as build-sanitize/fuzz/<reader>-crash-... (or leak-, oom-,
    # timeout-): add it to the corpus with the fix.
    flags=(-close_fd_mask=3 -artifact_prefix="build-sanitize/fuzz/$reader-")
    (
        "$program" "${flags[@]}" fuzz/corpus/"$reader"/* &&
            mkdir "$scratch/$reader" &&
            "$program" "${flags[@]}" -runs=$fuzz_runs -max_len=4096 -seed=1 \
                "$scratch/$reader" fuzz/corpus/"$reader"
    ) >"$scratch/$reader.log" 2>&1 &
    pids+=("$!:$reader")
done
failed=0
for entry in "${pids[@]}"; do
    if ! wait "${entry%%:*}"; then
        echo "fuzz_${entry#*:} failed:"
        tail -n 60 "$scratch/${entry#*:}.log"
        failed=1
    fi
done
[ $failed -eq 0 ] && echo "Every fuzz program replayed its corpus and ran $fuzz_runs new inputs."
exit $failed
