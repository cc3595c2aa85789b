#!/bin/sh
# Remakes the pictures of the help pages from the program's own windows, rendered offscreen in
# each page's language: tools/help-pictures/make.sh [BUILD-DIR] [LANGUAGE...]
# The languages are en and fr unless named (de writes the German pages' pictures). The tour book
# shows a generated ride library (make_book_library, built with the tests).
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
[ $# -gt 0 ] && shift
languages=${*:-en fr}
cmake --build "$build" --target velodat-help-pictures make_book_library
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/make_book_library" "$work/rides" >/dev/null
for language in $languages; do
    out=$root/docs/help/$language
    [ "$language" = de ] && out=$root/docs/help
    "$build/bin/velodat-help-pictures" "$language" "$out" "$work/rides"
    echo "$out"
done
