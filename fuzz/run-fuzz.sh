#!/bin/sh
# Runs libFuzzer programs one after another and prints, for each, the
# executions it made and the findings it kept (crashes, sanitizer reports,
# broken rules of the harness, timeouts, running out of memory).
#
#   fuzz/run-fuzz.sh BUILD SECONDS JOBS TARGET...
#
# Each target starts from its committed corpus (fuzz/corpus/TARGET) and the
# inputs earlier runs found (BUILD/corpus/TARGET, where new ones go too), and
# runs JOBS processes for SECONDS. Findings go to BUILD/findings/TARGET/, the
# log to BUILD/logs/TARGET.log. Ends 1 when any target kept a finding.
set -eu
# The programs change their folder to a scratch copy of the data, so every
# path handed to them is absolute.
build=$(cd "$1" && pwd)
seconds=$2
jobs=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
found=0
for target in "$@"; do
    program="$build/fuzz/fuzz_$target"
    work="$build/corpus/$target"
    findings="$build/findings/$target"
    log="$build/logs/$target.log"
    mkdir -p "$work" "$findings" "$(dirname "$log")"
    # A hang is a run of more than 25 s (the slowest committed input takes
    # well under a second); the scripts' own inputs stay short.
    "$program" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -max_len=65536 \
        -artifact_prefix="$findings/" -print_final_stats=1 \
        "$work" "$here/corpus/$target" >"$log" 2>&1 || true
    # The fork mode's status lines: "#EXECS: cov: ... crash/timeout/oom: C/T/O ..."
    execs=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
    kept=$(find "$findings" -type f | wc -l)
    echo "fuzz $target: ${execs:-0} executions in ${seconds} s on $jobs processes," \
        "$kept finding(s)$( [ "$kept" -gt 0 ] && echo " in $findings")"
    [ "$kept" -eq 0 ] || found=1
done
exit $found
