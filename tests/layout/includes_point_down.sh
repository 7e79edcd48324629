#!/bin/sh
# Every include between the program's folders points from a higher floor to a
# lower one. The floors, their ranks and links are those of cmake/floors.cmake,
# read here: a folder may include one of its own rank only when its floor
# links it. The hosts (hosts/sdl, hosts/web, hosts/headless) stand on the
# machine alone, are included only by the mains in app/, and never by one
# another. SDL's headers appear only in hosts/sdl and emscripten's only in
# hosts/web.
#   usage: includes_point_down.sh SRC_DIR FLOORS_CMAKE
set -eu
src=$1
floors=$(sed -n 's/^zen_floor(\(.*\))[[:space:]]*$/\1/p' "$2")
if [ -z "$floors" ]; then
    echo "$2: no floors listed"
    exit 1
fi
# The rank of a top folder (hosts for any host), empty when it has none.
rank() {
    echo "$floors" | awk -v f="$1" '$1 == f || index($1, f "/") == 1 { print $2; exit }'
}
# Whether top folder $1 links top folder $2 by the list.
links() {
    echo "$floors" | awk -v f="$1" -v t="$2" '
        $1 == f { for (i = 3; i <= NF; ++i) if ($i == t) found = 1 }
        END { exit found ? 0 : 1 }'
}
status=0
for file in $(find "$src" -name '*.cpp' -o -name '*.h' | sort); do
    path=${file#"$src"/}
    from=$(echo "$path" | cut -d/ -f1)
    from_rank=$(rank "$from")
    if [ -z "$from_rank" ]; then
        echo "$file: folder $from has no floor"
        status=1
        continue
    fi
    for to in $(sed -n 's@^#include "\([a-z0-9_]*\)/.*@\1@p' "$file" | sort -u); do
        if [ "$to" = hosts ] && [ "$from" != hosts ] && [ "$from" != app ]; then
            echo "$file: $from includes a host, which only the mains may"
            status=1
            continue
        fi
        [ "$to" = "$from" ] && continue
        to_rank=$(rank "$to")
        if [ -z "$to_rank" ]; then
            echo "$file: includes from $to, which has no floor"
            status=1
        elif [ "$to_rank" -gt "$from_rank" ]; then
            echo "$file: $from includes $to, a higher floor"
            status=1
        elif [ "$to_rank" -eq "$from_rank" ]; then
            if ! links "$from" "$to"; then
                echo "$file: $from includes $to on its own floor"
                status=1
            fi
        fi
    done
    host=""
    if [ "$from" = hosts ]; then
        host=$(echo "$path" | cut -d/ -f2)
        for other in $(sed -n 's@^#include "hosts/\([a-z0-9_]*\)/.*@\1@p' "$file" | sort -u); do
            if [ "$other" != "$host" ]; then
                echo "$file: host $host includes host $other"
                status=1
            fi
        done
    fi
    if [ "$host" != sdl ] && grep -Eq '^#include [<"]SDL' "$file"; then
        echo "$file: includes an SDL header outside hosts/sdl"
        status=1
    fi
    if [ "$host" != web ] && grep -Eq '^#include [<"]emscripten' "$file"; then
        echo "$file: includes an emscripten header outside hosts/web"
        status=1
    fi
done
exit $status
