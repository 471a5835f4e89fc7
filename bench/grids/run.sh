#!/bin/bash
# run.sh BUILD_DIR [RECORDS]: the lookup list's incremental search against the table's seek.
set -e
build=$1
work=$build/grids-bench
mkdir -p "$work"
"$build/bin/gridsbench" "$work" "${2:-1000000}"
# The data grid over a dBASE table and an SQLite query: each move against its floor.
"$build/bin/datagridbench" "$work" "${2:-1000000}"
