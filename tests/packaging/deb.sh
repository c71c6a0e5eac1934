#!/bin/sh
# make deb's package: its name and version, dependencies that dpkg-shlibdeps found, the programs
# stripped and the manual pages compressed where Debian wants them, and the copyright file.
#   deb.sh BUILD_DIR "PROGRAMS"
set -eu
build=$1
programs=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "$*"
    exit 1
}
. "$(dirname "$0")/package.sh"

deb=$(make_package "$build" "$tmp")
[ "$(dpkg-deb -f "$deb" Package)" = kosmiq ] || fail "the package is not named kosmiq"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not the project's $version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libsdl2-2.0-0 libstdc++6; do
    printf '%s\n' "$depends" | grep -q "$library (>=" || fail "Depends lacks $library: $depends"
done

dpkg-deb -x "$deb" "$tmp/root"
for program in $programs; do
    file "$tmp/root/usr/bin/$program" | grep -q ", stripped" || fail "/usr/bin/$program is not stripped"
    # The hardening of the build: every symbol bound at start-up, the relocations read-only then.
    readelf -d "$tmp/root/usr/bin/$program" | grep -q "BIND_NOW" || fail "/usr/bin/$program is not linked -z now"
    readelf -l "$tmp/root/usr/bin/$program" | grep -q "GNU_RELRO" || fail "/usr/bin/$program is not linked -z relro"
    if readelf -S "$tmp/root/usr/bin/$program" | grep -q " \.comment "; then fail "/usr/bin/$program has a .comment"; fi
    gzip -t "$tmp/root/usr/share/man/man1/$program.1.gz" || fail "$program.1.gz is not gzip"
done
[ -f "$tmp/root/usr/share/doc/kosmiq/copyright" ] || fail "no /usr/share/doc/kosmiq/copyright"
grep -q "hershey-license" "$tmp/root/usr/share/doc/kosmiq/copyright" || fail "copyright lacks the fonts' terms"
