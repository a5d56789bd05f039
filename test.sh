#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DBRIMEL_WERROR=ON
cmake --build build --parallel "$(nproc)"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir build --output-on-failure --parallel "$(nproc)"

# The engine's lifetime test once more under AddressSanitizer, where a use after free fails it.
# Only that program and the engine are built, to keep this short.
cmake -S . -B build-asan "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DBRIMEL_SANITIZE=ON \
    -DBRIMEL_WERROR=ON
cmake --build build-asan --target engine_LifetimeTest --parallel "$(nproc)"
build-asan/tests/engine_LifetimeTest
