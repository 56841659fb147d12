#!/bin/sh
# The conformance host of the Linux build and that of the Windows build, run under Wine with a
# display of its own (Xvfb, for the movie's compression dialog), must print the same lines.
#
#   compare_conformance.sh LINUX_PROGRAM WINE_RUN WINDOWS_PROGRAM SCRATCH_FOLDER
set -eu
linux=$1 winerun=$2 windows=$3 scratch=$4
if [ ! -x "$linux" ]; then
  echo "no Linux conformance host at $linux: build the Linux tree first (make test-win32 does)"
  exit 1
fi
rm -rf "$scratch"
mkdir -p "$scratch/linux" "$scratch/windows"
env -u DISPLAY -u ORV_AVI_COMPRESSION "$linux" "$scratch/linux" >"$scratch/linux.txt"
timeout 600 xvfb-run --auto-servernum --server-args="-screen 0 640x480x24" "$winerun" "$windows" "$scratch/windows" |
  tr -d '\r' >"$scratch/windows.txt"
if diff -u "$scratch/linux.txt" "$scratch/windows.txt"; then
  echo "the Linux and Windows builds print the same $(wc -l <"$scratch/linux.txt") lines"
else
  echo "the Windows build prints other lines than the Linux build (- Linux, + Windows)"
  exit 1
fi
