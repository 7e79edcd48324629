#!/bin/sh
# usage: expect_run.sh CODE MODE TEXT COMMAND [ARG...]
# Runs COMMAND in a fresh folder that holds a small TITLE.DAT and checks its
# exit code and its standard output: MODE exact (the whole output is TEXT) or
# starts (the output begins with TEXT). TEXT may hold \n for line ends.
set -u
want_code=$1
mode=$2
text=$3
shift 3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# A PCX header (version 5, 8 x 1 pixels, 4 planes of 1 byte) and its one line.
{
    printf '\012\005\001\001\000\000\000\000\007\000\000\000'
    head -c 53 /dev/zero
    printf '\004\001\000'
    head -c 60 /dev/zero
    printf '\001\002\003\004'
} >"$dir/TITLE.DAT"
cd "$dir" || exit 1
"$@" >stdout.txt 2>stderr.txt </dev/null
code=$?
printf '%b' "$text" >want.txt
fail=0
if [ "$code" -ne "$want_code" ]; then
    echo "exit code $code, expected $want_code"
    fail=1
fi
case $mode in
exact) cmp -s stdout.txt want.txt || fail=2 ;;
starts) head -c "$(wc -c <want.txt)" stdout.txt | cmp -s - want.txt || fail=2 ;;
*) echo "unknown mode $mode"; exit 1 ;;
esac
if [ "$fail" -ne 0 ]; then
    echo "--- standard output:"; cat stdout.txt
    echo "--- expected ($mode):"; cat want.txt
    echo "--- standard error:"; cat stderr.txt
    exit 1
fi
echo "exit $code; output as expected"
