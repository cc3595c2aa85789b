#!/bin/sh
# velodat-sim tav5-boot serves until it is killed, also when the shell that started it ends at
# once, as a script's "$(...)" does.
set -eu
sim=$1
dir=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
pid=$(sh -c '"$0" tav5-boot > "$1/path" 2>&1 < /dev/null & echo $!' "$sim" "$dir")
sleep 1
kill -0 "$pid"
test -c "$(head -n 1 "$dir/path")"
