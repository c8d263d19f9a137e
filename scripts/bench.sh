#!/usr/bin/env bash
# Times the utility under 64-bit Wine against its floor (bench_floor: the
# same manifest, module, window, fonts, texts and confirm dialog, without the
# utility's own work) and a plain one-window program, all started the same way
# by one driver: start -> window published, record sent -> confirm dialog up,
# record sent -> send returned (answered no), and the peak working set.
# Prints the medians, the ratios and the machine.
# Without a DISPLAY it runs on a headless X server with Wine managing its own
# windows (see wine_settings in wine-lib.sh).
#
# The utility comes from a tree of its own, built with its step timestamps
# (preset win64-bench), whose medians the driver prints after the figures.
#
#   scripts/bench.sh [--tree DIR] [RUNS]     (default tree build/win64-bench, 9 runs)
set -euo pipefail
source=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$source"

. "$source/scripts/harness-lib.sh"
# The benchmark's own tree unless --tree names another.
use_tree_option --tree "$source/build/win64-bench" "$@"
[[ ${#args[@]} -le 1 && ${args[0]:-9} =~ ^[1-9][0-9]*$ ]] ||
  fail --code 2 "usage: scripts/bench.sh [--tree DIR] [RUNS]"
runs=${args[0]:-9}

# What the runs need, checked before anything is built: the display, the
# queue that the record names, then the programs and the prefix.
check_display
use_print_server
check_queue PDF
cmake --preset win64-bench -B "$tree" >/dev/null
cmake --build "$tree" -j"$(nproc)" --target cfgpage cfgpage-en bench_driver bench_floor bench_floor_wait \
  baseline_window >/dev/null
check_programs cfgpage.exe cfgpage-en.dll bench_driver.exe bench_floor.exe bench_floor_wait.exe \
  baseline_window.exe

stop_wine() { scripts/wine-stop.sh --user=$$ "$prefix"; }
trap stop_wine EXIT
check_prefix

echo "machine: $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)"
echo "wine:    $(wine_version || echo unknown)"
echo
wine_run bench_driver.exe "$runs" "$(windows_path "$bin/cfgpage.exe")" \
  "PDF;$(windows_path "$bin/cfgpage-en.dll");0" "$(windows_path "$source/examples/full.json")" \
  "$(windows_path "$bin/baseline_window.exe")" "$(windows_path "$bin/bench_floor.exe")" \
  "$(windows_path "$bin/bench_floor_wait.exe")"
