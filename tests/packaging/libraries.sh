#!/bin/sh
# The libraries each program loads, as ldd lists them: the editor its window's (SDL2, X11); kosmiq-map
# and mapcheck no display library at all, and, when the C++ run-time is linked in, no libstdc++ or
# libgcc_s either.
#   libraries.sh KOSMIQ MAPCHECK KOSMIQ_MAP yes|no   (yes: the C++ run-time is linked in)
set -u
kosmiq=$1
mapcheck=$2
map=$3
static=$4
failed=0
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT

# loads PROGRAM PATTERN yes|no: whether ldd lists a library that matches PATTERN, as expected.
loads() {
    if ! ldd "$1" >"$tmp" 2>&1 || ! grep -q 'libc\.so' "$tmp"; then
        echo "ldd cannot list the libraries of $1:"
        cat "$tmp"
        failed=1
        return
    fi
    if grep -Eq "$2" "$tmp"; then found=yes; else found=no; fi
    if [ "$found" != "$3" ]; then
        echo "$(basename "$1"): $([ "$3" = yes ] && echo "does not load" || echo "loads") $2:"
        grep -E "$2" "$tmp"
        failed=1
    fi
}

display='lib(SDL2|X11|xcb|Xext|Xrandr|Xcursor|Xi|Xfixes|Xss|wayland|GL|EGL|pulse|asound|dbus)[-.]'
loads "$kosmiq" 'libSDL2[-.]' yes
loads "$kosmiq" 'libX11[.]' yes
for program in "$map" "$mapcheck"; do
    loads "$program" "$display" no
    [ "$static" = yes ] && loads "$program" 'lib(stdc\+\+|gcc_s)[.]' no
done
exit $failed
