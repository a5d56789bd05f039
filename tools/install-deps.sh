#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with; does nothing when all are present.
set -euo pipefail

packages=(
    cmake g++ ninja-build pkg-config clang libclang-rt-dev
    libsqlite3-dev rapidjson-dev libpugixml-dev libcurl4-openssl-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-wqy-microhei
    libcairo2-dev
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
    libgl1-mesa-dri libegl1 libegl-mesa0
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
