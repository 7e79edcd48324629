#!/bin/sh
# usage: same_png.sh BASELINE V3 ARG...
# Draws one chart with both builds of zenthora-chart (ARG... without --out)
# and checks that the two PNG files are the same byte for byte. Skipped (77)
# when this processor cannot run the v3 build.
set -u
baseline=$1
v3=$2
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
if ! "$baseline" "$@" --out "$dir/baseline.png"; then
    echo "the baseline zenthora-chart failed"
    exit 1
fi
"$v3" "$@" --out "$dir/v3.png"
code=$?
if [ "$code" -eq 255 ]; then
    echo "this processor lacks the x86-64-v3 features: skipped"
    exit 77
fi
if [ "$code" -ne 0 ] || [ ! -s "$dir/baseline.png" ]; then
    echo "the v3 zenthora-chart ended with $code, or the baseline wrote nothing"
    exit 1
fi
if ! cmp "$dir/baseline.png" "$dir/v3.png"; then
    echo "the two builds drew different charts"
    exit 1
fi
echo "same PNG ($(wc -c <"$dir/v3.png") bytes)"
