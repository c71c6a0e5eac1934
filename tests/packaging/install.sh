#!/bin/sh
# cmake --install into a fresh prefix puts every file in place, and the installed programs work from
# another directory with a bare environment, naming nothing of the source or build tree.
#   install.sh BUILD_DIR SOURCE_DIR "PROGRAMS" [PATH_CHECK]
# PATH_CHECK no leaves out the look for source and build paths (a sanitized build keeps them for its reports).
set -eu
build=$1
source=$2
programs=$3
path_check=${4:-yes}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
    echo "$*"
    exit 1
}

for program in $programs; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is missing"
    page=$prefix/share/man/man1/$program.1.gz
    [ -f "$page" ] || fail "the manual page $program.1.gz is missing"
    # gzip -9n: no file name (flags, byte 3), no time stamp (bytes 4..7), best compression (byte 8).
    [ "$(od -An -tx1 -j3 -N6 "$page" | tr -d ' ')" = "000000000002" ] || fail "$program.1.gz is not made by gzip -9n"
    [ -f "$prefix/share/bash-completion/completions/$program" ] || fail "the completion of $program is missing"
done
for f in README.md LICENSE copyright changelog.gz; do
    [ -f "$prefix/share/doc/kosmiq/$f" ] || fail "share/doc/kosmiq/$f is missing"
done
desktop-file-validate "$prefix/share/applications/kosmiq.desktop"
for size in 16 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/kosmiq.png
    [ -f "$icon" ] || fail "the ${size}x$size icon is missing"
    file "$icon" | grep -q "PNG image data, $size x $size" || fail "$icon: $(file -b "$icon")"
done

# Nothing of the source or build tree is named in the programs (debug information aside).
for program in $programs; do
    [ "$path_check" = yes ] || break
    strip -o "$tmp/stripped" "$prefix/bin/$program"
    for tree in "$source" "$build"; do
        if grep -q -a -F "$tree" "$tmp/stripped"; then fail "bin/$program names $tree"; fi
    done
done

# The installed programs at work, from a directory of their own, with a bare environment.
mkdir "$tmp/work"
cd "$tmp/work"
printf 't3<Enter>n<shot:circle.png>x' >circle.keys
env -i PATH=/usr/bin:/bin "$prefix/bin/kosmiq" --video=headless --keys=circle.keys --seed=1 game </dev/null >/dev/null ||
    fail "the installed kosmiq failed with status $?"
[ "$(wc -c <game/xyplan.dat)" -eq 3000 ] || fail "the installed kosmiq wrote no 3000-byte xyplan.dat"
file circle.png | grep -q "PNG image data, 640 x 480" || fail "the installed kosmiq wrote no screenshot"
env -i PATH=/usr/bin:/bin "$prefix/bin/mapcheck" game/xyplan.dat | grep -q "The map is stable!" ||
    fail "the installed mapcheck did not find the circle stable"
env -i PATH=/usr/bin:/bin "$prefix/bin/kosmiq" --version | grep -qx "kosmiq 2.1" || fail "kosmiq --version"
if [ -x "$prefix/bin/kosmiq-map" ]; then
    env -i PATH=/usr/bin:/bin "$prefix/bin/kosmiq-map" --version >/dev/null || fail "kosmiq-map --version"
fi
