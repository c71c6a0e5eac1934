#!/bin/bash
# The programs' help and their manual pages fit a terminal of 80 columns: every line of the help,
# and of the page as man sets it at MANWIDTH=80, is at most 80 characters wide.
#   widths.sh PROGRAM PAGE.1 [PROGRAM PAGE.1 ...]
set -u
export LC_ALL=C.UTF-8 MANWIDTH=80
failed=0

# Reports every line of standard input wider than 80 characters (tabs set every 8 columns).
check() {
    local what=$1 line n=0
    while IFS= read -r line; do
        n=$((n + 1))
        if ((${#line} > 80)); then
            echo "$what, line $n, ${#line} columns: $line"
            failed=1
        fi
    done < <(expand)
}

# Everything the program prints as help: kosmiq-map's overview and each command's help.
help_of() {
    local program=$1
    case $(basename "$program") in
    kosmiq-map)
        "$program" help
        for command in $("$program" help | awk '/^Commands:/ {on = 1; next} on && NF == 0 {exit} on {print $1}'); do
            "$program" help "$command"
        done
        ;;
    *)
        "$program" --help
        ;;
    esac
}

while (($# >= 2)); do
    program=$1 page=$2
    shift 2
    if [[ ! -x $program ]]; then
        echo "$program is not built"
        exit 1
    fi
    help=$(help_of "$program") || {
        echo "$(basename "$program"): the help failed"
        failed=1
    }
    check "$(basename "$program") --help" <<<"$help"
    check "$(basename "$page") at MANWIDTH=80" < <(man -l "$page" 2>/dev/null)
done
exit $failed
