#!/bin/bash
# The bash completions of the three programs offer what they should when TAB is pressed.
#   completion.sh COMPLETION_DIR [KOSMIQ_BINARY [KOSMIQ_MAP_BINARY]]
set -u
dir=$(realpath "$1")
kosmiq=${2:+$(realpath "$2")}
kosmiq_map=${3:+$(realpath "$3")}
source /usr/share/bash-completion/bash_completion || exit 1
for f in kosmiq mapcheck kosmiq-map; do
    source "$dir/$f" || exit 1
done
failed=0

# Completes the words as bash hands them to the function (COMP_WORDBREAKS splits "--video=h" into
# "--video" "=" "h"); prints the offers, sorted, one line.
offers() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$(printf '%s' "${COMP_WORDS[*]}")
    COMP_LINE=${COMP_LINE// = /=}
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    local function
    function=$(complete -p "$1" | sed -E 's/.*-F ([^ ]+).*/\1/')
    # compopt only works while bash itself completes: its complaint here is no fault.
    "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

expect() {
    local want=$1
    shift
    local got
    got=$(offers "$@")
    if [[ $got != "$want" ]]; then
        echo "'$*<TAB>': offered '$got', want '$want'"
        failed=1
    fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir game
touch game.keys xyplan.dat logo.png logo.pgm logo.txt

expect '--video=' kosmiq --vi
expect 'headless' kosmiq --video = h
expect 'cga' kosmiq --driver = c
expect '--screenshot= --seed=' kosmiq --s
expect 'game' kosmiq ga
expect 'game.keys' kosmiq --keys = game.
expect 'xyplan.dat' mapcheck xy
expect '-- --help --version' mapcheck -
expect 'xyplan.dat' mapcheck -- xy
expect 'generate' kosmiq-map g
expect 'help hide homeworlds' kosmiq-map h
expect '--help --version' kosmiq-map --
expect '--until-stable' kosmiq-map generate --un
expect '--jobs' kosmiq-map generate ball --until-stable --jo
expect '--no-grid --no-ids' kosmiq-map render xyplan.dat --no
expect 'check' kosmiq-map help ch
expect 'vga' kosmiq-map render xyplan.dat --driver v
expect '1 10 11 12 13 14 15 16 17 18 19' kosmiq-map generate 1
expect 'rings-equal-dist rings-random' kosmiq-map generate ri
expect 'spiral square star starfish symmetric' kosmiq-map generate --stars 300 s
expect 'xyplan.dat' kosmiq-map check xy
# --wrap's value is joined to it: the word after it is the planet file.
expect 'xyplan.dat' kosmiq-map check --wrap xy
expect '--min-distance' kosmiq-map homeworlds xyplan.dat --mi
expect '' kosmiq-map homeworlds xyplan.dat --players 1
expect '--master --min-distance' kosmiq-map homeworlds xyplan.dat --m
expect 'amaster' kosmiq-map homeworlds xyplan.dat --master a
expect '' kosmiq-map homeworlds xyplan.dat --races 1
expect 'picture prism' kosmiq-map generate p
expect 'logo.pgm logo.png' kosmiq-map generate picture --image lo
expect 'picture prism' kosmiq-map generate --image logo.png p
expect '--master --min-distance' kosmiq-map generate symmetric --m
expect 'amaster' kosmiq-map generate symmetric --master a
expect '' kosmiq-map generate symmetric --near 3
expect 'xyplan.dat' kosmiq-map generate symmetric --config xy

# Every option of the editor's help is offered after "--".
if [[ -n $kosmiq ]]; then
    if [[ ! -x $kosmiq ]]; then
        echo "$kosmiq is not built"
        exit 1
    fi
    all=" $(offers kosmiq --) "
    for option in $("$kosmiq" --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
        if [[ $all != *" $option "* && $all != *" $option= "* ]]; then
            echo "'kosmiq --<TAB>' does not offer $option"
            failed=1
        fi
    done
fi

# Every command of kosmiq-map, and every long option of each command's help, is offered.
if [[ -n $kosmiq_map ]]; then
    commands=" $(offers kosmiq-map '') "
    for command in $("$kosmiq_map" help | awk '/^Commands:/ {on = 1; next} on && NF == 0 {exit} on {print $1}'); do
        if [[ $commands != *" $command "* ]]; then
            echo "'kosmiq-map <TAB>' does not offer $command"
            failed=1
            continue
        fi
        all=" $(offers kosmiq-map "$command" --) "
        for option in $("$kosmiq_map" help "$command" | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
            if [[ $all != *" $option "* ]]; then
                echo "'kosmiq-map $command --<TAB>' does not offer $option"
                failed=1
            fi
        done
    done
fi
exit $failed
