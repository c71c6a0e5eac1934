#!/bin/sh
# make deb's package passes Debian's policy checks: lintian reports no error and no warning, and
# none of the notes on hardening, unneeded sections and misspellings. The one error allowed is the
# placeholder maintainer kosmiq@localhost, which -DKOSMIQ_MAINTAINER="Name <address>" replaces.
#   lintian.sh BUILD_DIR
set -eu
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/package.sh"

deb=$(make_package "$build" "$tmp")
# --no-cfg: no one's own lintian settings; --fail-on none: the verdict is ours, from the tags.
if ! lintian --no-cfg --display-info --fail-on none "$deb" >"$tmp/tags" 2>"$tmp/errors"; then
    cat "$tmp/errors"
    echo "lintian could not check the package"
    exit 1
fi
placeholder='^E: kosmiq: bogus-mail-host(-in-debian-changelog)? (Maintainer )?kosmiq@localhost( |$)'
notes='^I: [^ ]+ (hardening-[a-z-]+|binary-has-unneeded-section|spelling-error-[a-z-]+) '
found=$(grep -E "^[EW]: |$notes" "$tmp/tags" | grep -Ev "$placeholder" || true)
if [ -n "$found" ]; then
    echo "lintian on $(basename "$deb"):"
    echo "$found"
    exit 1
fi
