#!/bin/sh
# Installs the build into a scratch prefix and runs an example with the installed package:
# it must load the installed library, found relative to itself.
set -eu
build=$1; cmake=$2; python=$3; pydir=$4; examples=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null
cd "$work"
PYTHONPATH="$work/prefix/$pydir" "$python" -c "
import orvcore, os, sys
prefix = os.path.realpath(sys.argv[1])
assert os.path.realpath(orvcore.LIBRARY).startswith(prefix + os.sep), orvcore.LIBRARY
assert os.path.realpath(orvcore.__file__).startswith(prefix + os.sep), orvcore.__file__
print('installed package', orvcore.__file__, 'loads', orvcore.LIBRARY)
" "$work/prefix"
PYTHONPATH="$work/prefix/$pydir" "$python" "$examples/paint_stroke.py" "$work/stroke.png"
test -s "$work/stroke.png"
