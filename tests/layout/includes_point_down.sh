#!/bin/sh
# Every include between the program's folders points from a higher floor to a
# lower one. Floors, from the top; folders on one floor may include each other
# only as listed in SAME_FLOOR.
#   usage: includes_point_down.sh SRC_DIR
set -eu
src=$1
rank() {
    case $1 in
        app) echo 7 ;;
        shell) echo 6 ;;
        quizzes) echo 5 ;;
        chart | entry | config) echo 4 ;;
        runtime) echo 3 ;;
        textkit | gfx) echo 2 ;;
        machine) echo 1 ;;
        *) echo "" ;;
    esac
}
SAME_FLOOR="chart->config"
status=0
for file in $(find "$src" -name '*.cpp' -o -name '*.h' | sort); do
    from=$(echo "${file#"$src"/}" | cut -d/ -f1)
    from_rank=$(rank "$from")
    if [ -z "$from_rank" ]; then
        echo "$file: folder $from has no floor"
        status=1
        continue
    fi
    for to in $(sed -n 's@^#include "\([a-z0-9_]*\)/.*@\1@p' "$file" | sort -u); do
        [ "$to" = "$from" ] && continue
        to_rank=$(rank "$to")
        if [ -z "$to_rank" ]; then
            echo "$file: includes from $to, which has no floor"
            status=1
        elif [ "$to_rank" -gt "$from_rank" ]; then
            echo "$file: $from includes $to, a higher floor"
            status=1
        elif [ "$to_rank" -eq "$from_rank" ]; then
            case " $SAME_FLOOR " in
                *" $from->$to "*) ;;
                *)
                    echo "$file: $from includes $to on its own floor"
                    status=1
                    ;;
            esac
        fi
    done
done
exit $status
