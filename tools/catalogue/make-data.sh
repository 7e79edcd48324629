#!/bin/sh
# Makes the program's data files from the pinned sky data of d3-celestial.
#
#   tools/catalogue/make-data.sh [OUTPUT-FOLDER]     (default: data/ of this repository)
#
# Fetches d3-celestial 0.7.35 with npm, checks the package against the hash
# recorded in d3-celestial.sha512, unpacks it into a temporary folder and runs
# the converter. The converter is $ZEN_CATALOGUE when that is set; otherwise
# the script builds it with CMake in build-catalogue/ of the repository.
# With $ZEN_SOURCE_COPY set to a folder, the source's figure lines
# (constellations.lines.json) are copied there too, for the tests to compare
# the figures written with.
#
# Exit codes: 0 done; 1 the converter failed; 2 wrong usage; 3 the package
# could not be fetched (no npm, no network); 4 the package is not the one
# whose hash is recorded.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
package=d3-celestial
version=0.7.35
tarball=$package-$version.tgz

if [ $# -gt 1 ]; then
    echo "usage: $0 [OUTPUT-FOLDER]" >&2
    exit 2
fi
out=${1:-$repo/data}

if ! command -v npm >/dev/null 2>&1; then
    echo "make-data: npm is not installed; cannot fetch $package@$version" >&2
    exit 3
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

if ! (cd "$work" && npm pack "$package@$version" --silent >/dev/null 2>"$work/npm.log"); then
    echo "make-data: npm could not fetch $package@$version:" >&2
    cat "$work/npm.log" >&2
    exit 3
fi
if ! (cd "$work" && sha512sum --check --status "$here/$package.sha512"); then
    echo "make-data: $tarball does not match the hash in $here/$package.sha512" >&2
    exit 4
fi
tar -xzf "$work/$tarball" -C "$work" package/data package/LICENSE

tool=${ZEN_CATALOGUE:-}
if [ -z "$tool" ]; then
    build=$repo/build-catalogue
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" --target zen-catalogue -j2 >/dev/null
    tool=$build/zen-catalogue
fi

if [ -n "${ZEN_SOURCE_COPY:-}" ]; then
    mkdir -p "$ZEN_SOURCE_COPY"
    cp "$work/package/data/constellations.lines.json" "$ZEN_SOURCE_COPY/"
fi

mkdir -p "$out"
"$tool" "$work/package/data" "$out" || exit 1
