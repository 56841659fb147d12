#!/bin/sh
# Installs the build into a scratch prefix, then builds the little C host against it: with
# pkg-config, with CMake's find_package (shared and static library), and with pkg-config
# --static against the static library alone. Every one must run.
set -eu
build=$1; here=$2; cc=$3; cmake=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null
pc=$(find "$work/prefix" -name orvcore.pc)
PKG_CONFIG_PATH=$(dirname "$pc"); export PKG_CONFIG_PATH
libdir=$(pkg-config --variable=libdir orvcore)
# The tablet library the engine looks for beside itself.
test -f "$libdir/liborvcore-wintab.so" || { echo "liborvcore-wintab.so is not installed in $libdir"; exit 1; }
# The shipped effect scripts, the charcoal effect's among them.
for script in charcoal_filter material_marble nature_clouds surface_canvas other_tiles; do
  test -f "$work/prefix/share/orvcore/scripts/$script.isf" || { echo "$script.isf is not installed"; exit 1; }
done
"$cc" -std=c99 -Wall -Werror -pedantic "$here/host.c" -o "$work/pc_host" $(pkg-config --cflags --libs orvcore) -Wl,-rpath,"$libdir"
"$work/pc_host"
"$cmake" -S "$here" -B "$work/cmake_build" -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_BUILD_RPATH="$libdir" >/dev/null
"$cmake" --build "$work/cmake_build" >/dev/null
"$work/cmake_build/cmake_host"
"$work/cmake_build/cmake_static_host"
# The shared library taken away, only liborvcore.a is left to link: pkg-config --static must
# name everything it needs, the C++ runtime included.
rm -f "$libdir"/liborvcore.so*
"$cc" -std=c99 -Wall -Werror -pedantic "$here/host.c" -o "$work/static_host" $(pkg-config --static --cflags --libs orvcore)
"$work/static_host"
