#!/bin/sh
# usage: chart_draw_builds.sh BASELINE_BENCH V3_BENCH
# Runs the full-chart benchmark of both builds one after the other and prints
# their median chart and floor times side by side, with the v3 build's time
# as a fraction of the baseline's.
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$1" >"$dir/baseline.txt" || exit 1
"$2" >"$dir/v3.txt" || exit 1
echo "--- zenthora (baseline x86-64)"
cat "$dir/baseline.txt"
echo "--- zenthora87 (x86-64-v3)"
cat "$dir/v3.txt"
echo "--- side by side: median ms of one full chart"
# The figure rows are the lines that start with a field of view.
grep -E '^ *[0-9]+' "$dir/baseline.txt" >"$dir/b.rows"
grep -E '^ *[0-9]+' "$dir/v3.txt" >"$dir/v.rows"
printf '%8s | %12s %12s %7s | %12s %12s %7s\n' field "chart" "" "" "floor" "" ""
printf '%8s | %12s %12s %7s | %12s %12s %7s\n' "" baseline v3 v3/base baseline v3 v3/base
# Each row: the field, the chart's median, the floor's median, then more
# columns; the v3 build's row follows the baseline's on the same line.
paste "$dir/b.rows" "$dir/v.rows" | awk '{
    n = NF / 2
    printf "%9s | %12.3f %12.3f %7.2f | %12.3f %12.3f %7.2f\n",
        $1, $2, $(n + 2), $(n + 2) / $2, $3, $(n + 3), $(n + 3) / $3 }'
