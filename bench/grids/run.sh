#!/bin/bash
# run.sh BUILD_DIR [RECORDS]: the lookup list's incremental search against the table's seek.
set -e
build=$1
work=$build/grids-bench
mkdir -p "$work"
"$build/bin/gridsbench" "$work" "${2:-1000000}"
