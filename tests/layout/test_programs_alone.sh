#!/bin/sh
# A test program built alone, in a build folder of its own with nothing else
# built, runs every one of its tests: what it runs (zenthora-chart,
# zenthora-script) is built with it, so none is skipped or fails for a
# program that is not there.
#   usage: test_programs_alone.sh SOURCE_DIR CMAKE TEST_PROGRAM...
set -eu
source_dir=$1
cmake=$2
shift 2
build=$(mktemp -d /tmp/zenthora-alone-XXXXXX)
trap 'rm -rf "$build"' EXIT
"$cmake" -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEN_TESTS=ON \
    -DZEN_BUILD87=OFF >"$build/configure.log" 2>&1 || {
    cat "$build/configure.log"
    exit 1
}
status=0
for program in "$@"; do
    if ! "$cmake" --build "$build" --target "$program" -j4 >"$build/build.log" 2>&1; then
        tail -40 "$build/build.log"
        exit 1
    fi
    out="$build/$program.out"
    if ! (cd "$build" && "./$program" >"$out" 2>&1); then
        echo "$program: a test failed"
        grep -E '^\[  FAILED  \]' "$out" || true
        status=1
    fi
    if grep -qE '^\[  SKIPPED \]' "$out"; then
        echo "$program: tests were skipped"
        grep -E '^\[  SKIPPED \]' "$out"
        status=1
    fi
    echo "$program: $(grep -E '^\[  PASSED  \]' "$out" || echo 'no passing summary')"
done
exit $status
