#!/bin/sh
# make bench-instructions: the instructions of whole programs, counted by callgrind (the "Collected"
# line: the dynamic loader, start-up and exit included), beside the floor of a C++ program that only
# reads the 3000-byte file, and the goal of each. A Markdown table for the README.
#   instructions.sh BUILD_DIR
set -eu
build=$1
map=$build/kosmiq-map
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The square at its defaults with 500 stars (the map of the check benchmark) and mapcheck's uniform map
# that fills the field.
"$map" generate square --seed 7 -o "$tmp/square.dat"
"$build/bench/mapcheck_maps" "$tmp" >/dev/null

# count COMMAND...: the instructions of one run.
count() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : //p'
}
# row WHAT GOAL DIVISOR COMMAND...: one line of the table.
row() {
    what=$1 goal=$2 divisor=$3
    shift 3
    n=$(count "$@")
    awk -v what="$what" -v goal="$goal" -v n="$n" -v d="$divisor" 'BEGIN {
        v = sprintf("%.0f", n / d); s = ""
        while (length(v) > 3) { s = "," substr(v, length(v) - 2) s; v = substr(v, 1, length(v) - 3) }
        printf "| %s | %s | %.2f M | %s |\n", what, v s, n / d / 1e6, goal }'
}

echo "| whole program | instructions | | goal |"
echo "|---|---|---|---|"
row "floor: a C++ program that only reads the file, libstdc++ shared" "" 1 \
    "$build/bench/kosmiq_floor" "$tmp/square.dat"
row "floor, libstdc++ linked in" "" 1 "$build/bench/kosmiq_floor_static" "$tmp/square.dat"
row "\`kosmiq-map --version\`" "at most 2.5 M" 1 "$map" --version
row "\`kosmiq-map check\`, 500 stars" "at most 6 M" 1 "$map" check "$tmp/square.dat"
row "\`kosmiq-map check --png\`, 500 stars" "at most 80 M" 1 "$map" check --png "$tmp/check.png" "$tmp/square.dat"
row "\`kosmiq-map render\`, 500 stars" "" 1 "$map" render "$tmp/square.dat" -o "$tmp/render.png"
row "\`kosmiq-map generate\`, ball, 500 stars" "" 1 "$map" generate ball --seed 1 -o "$tmp/ball.dat"
row "\`kosmiq-map generate --until-stable\`, ball at its defaults, 500 stars, \`--tries 500 --jobs 1\`, a try" \
    "at most 0.6 M" 500 "$map" generate ball --seed 1 --until-stable --tries 500 --jobs 1 -o "$tmp/stable.dat"
row "the same on a thread for each processor (no --jobs), a try" \
    "at most 0.6 M" 500 "$map" generate ball --seed 1 --until-stable --tries 500 -o "$tmp/stable.dat"
row "\`mapcheck\`, uniform map that fills the field" "at most 1.6 M" 1 "$build/mapcheck" "$tmp/field.dat"
row "\`mapcheck\` over the literal sweep, the same map" "" 1 "$build/bench/mapcheck_literal" "$tmp/field.dat"
