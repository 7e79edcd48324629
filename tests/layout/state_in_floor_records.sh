#!/bin/sh
# The program's run-time state lives in one record per floor, which `= {}`
# puts back as the program starts (FLOOR::FloorState()): no library of the
# program's folders keeps writable data anywhere else, so nothing a module
# keeps can be missed by a reset. The machine keeps the PC's own state (its
# power-on is machine::ResetMachine), the hosts theirs, and the mains in app/
# their run. The floors are those of cmake/floors.cmake, each built as
# libzen_FLOOR.a in the build folder.
#   usage: state_in_floor_records.sh OBJDUMP FLOORS_CMAKE BUILD_DIR
set -eu
objdump=$1
floors=$(sed -n 's/^zen_floor(\([a-z_/]*\).*/\1/p' "$2")
libs=$3
if [ -z "$floors" ]; then
    echo "$2: no floors listed"
    exit 1
fi
status=0
for floor in $floors; do
    case $floor in
        machine | hosts/* | app) continue ;;
    esac
    lib="$libs/libzen_$floor.a"
    if [ ! -f "$lib" ]; then
        echo "$floor: no library $lib"
        status=1
        continue
    fi
    # Objects in writable data (.data, .bss and their named sections, not the
    # read-only-after-relocation tables), less what the compiler adds: the
    # exception personality's reference, <iostream>'s initialiser and the
    # sanitizers' nameless records of source places and types.
    stray=$("$objdump" -t -C "$lib" |
        awk '/ O \.(data|bss)/ && !/\.data\.rel\.ro/ && !/DW\.ref\./ && !/std::__ioinit/ &&
             !/ __unnamed_[0-9]+$/' |
        grep -v -E " (guard variable for )?[a-z]+::FloorState\(\)::state\$" || true)
    if [ -n "$stray" ]; then
        echo "$floor keeps state outside its FloorState():"
        echo "$stray"
        status=1
    fi
done
exit $status
