#!/bin/sh
# A manual page renders without a warning of man and groff, and names every option that the
# program's own help lists:  man_warnings.sh PAGE.1 [PROGRAM]
set -eu
page=$1
program=${2:-}
export LC_ALL=C.UTF-8 MANWIDTH=80

warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    echo "$page: man --warnings:"
    echo "$warnings"
    exit 1
fi
text=$(man -l "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES; do
    if ! printf '%s\n' "$text" | grep -qx "$section"; then
        echo "$page: no section $section"
        exit 1
    fi
done

# Every long option of the program's help (--video, --stars ...) appears in the page.
[ -n "$program" ] || exit 0
if [ ! -x "$program" ]; then
    echo "$program is not built"
    exit 1
fi
case $(basename "$program") in
kosmiq-map)
    help=$("$program" help)
    for command in $(printf '%s\n' "$help" | awk '/^Commands:/ {on = 1; next} on && NF == 0 {exit} on {print $1}'); do
        help="$help
$("$program" help "$command")"
        if ! printf '%s\n' "$text" | grep -q "^   $command"; then
            echo "$page: no section for the command $command"
            exit 1
        fi
    done
    ;;
*)
    help=$("$program" --help)
    ;;
esac
missing=""
for option in $(printf '%s\n' "$help" | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
    printf '%s\n' "$text" | grep -q -- "$option" || missing="$missing $option"
done
if [ -n "$missing" ]; then
    echo "$page: options of '$(basename "$program") --help' missing from the page:$missing"
    exit 1
fi
