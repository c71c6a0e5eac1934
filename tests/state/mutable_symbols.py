#!/usr/bin/env python3
"""No product file keeps mutable state of its own but what tests/state/allowed_symbols.txt names.

Reads, with nm, the object files that make each program (its own and those of the project's libraries
it links) and lists every symbol they define in a writable section (.data, .bss, .tdata, .tbss and
their subsections; not .data.rel.ro, which is read-only once the program is loaded). Each must be
allowed, with the reason, by a line of the list; a line that allows what no program defines is an
error as well (but for a static's guard, which the compiler makes or not), so that the list stays true.

    mutable_symbols.py SOURCE_DIR ALLOWED --program NAME [--folder FOLDER FILE...]... [--program ...]

FILE is an object file or a static library, FOLDER the source folder of its target (a member
x.cpp.o of a library stands for FOLDER/x.cpp).
"""
import os
import re
import subprocess
import sys

WRITABLE = ('.data', '.bss', '.tdata', '.tbss')
# Made by the compiler and its sanitizers (the descriptors of the globals they watch), not by a line
# of ours.
MADE_BY_TOOLS = ('DW.ref.', '__unnamed_', '__odr_asan', '___asan_gen', '__asan_', '__ubsan_', '__sancov_')


def writable(section):
    if section.startswith('.data.rel.ro'):
        return False
    return any(section == s or section.startswith(s + '.') for s in WRITABLE)


def demangled(name):
    """The name as the source spells it: a copy the compiler made of a variable ("_ZN...E.0") is the
    variable."""
    copy = re.fullmatch(r'(_Z\S+?)\.\d+', name)
    if not copy:
        return name
    return subprocess.run(['c++filt', copy.group(1)], capture_output=True, text=True,
                          check=True).stdout.strip()


def symbols(path, folder, root):
    """(source, symbol) of each writable symbol that path defines."""
    out = subprocess.run(['nm', '-C', '-f', 'sysv', '--defined-only', path], capture_output=True,
                         text=True, check=True).stdout
    member = os.path.basename(path)
    found = []
    for line in out.splitlines():
        if line.startswith('Symbols from '):
            # "Symbols from lib.a[x.cpp.o]:" or "Symbols from x.cpp.o:"
            name = line[len('Symbols from '):].rstrip(':')
            member = name[name.index('[') + 1:-1] if name.endswith(']') else os.path.basename(name)
            continue
        fields = line.split('|')
        if len(fields) < 7:
            continue
        name = demangled(fields[0].strip())
        section = fields[6].split('\t')[0].strip()
        if not writable(section) or name.startswith(MADE_BY_TOOLS):
            continue
        source = os.path.relpath(os.path.join(folder, member[:-2] if member.endswith('.o') else member), root)
        found.append((source, name))
    return found


def main(argv):
    root, allowed_path = argv[1], argv[2]
    programs = {}
    current = folder = None
    i = 3
    while i < len(argv):
        if argv[i] == '--program':
            current = argv[i + 1]
            programs[current] = []
            i += 2
        elif argv[i] == '--folder':
            folder = argv[i + 1]
            i += 2
        else:
            programs[current].append((argv[i], folder))
            i += 1

    allowed = {}
    with open(allowed_path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.startswith('#'):
                continue
            parts = [p.strip() for p in line.split('|')]
            if len(parts) != 3 or not parts[2]:
                print(f'{allowed_path}:{number}: not "file | symbol | reason"')
                return 1
            allowed[(parts[0], parts[1])] = parts[2]

    failed = False
    seen = set()
    for program, files in programs.items():
        for path, folder in files:
            for source, name in symbols(path, folder, root):
                seen.add((source, name))
                if (source, name) not in allowed:
                    print(f'{program}: {source} defines mutable state "{name}" that the list does not allow: '
                          'keep it in the map context (planets/map_context.h) or a local, or allow it '
                          'with its reason in tests/state/allowed_symbols.txt')
                    failed = True
    # Whether a static needs a guard is the compiler's choice (a sanitized build guards less).
    for source, name in sorted(set(allowed) - seen):
        if name.startswith('guard variable for '):
            continue
        print(f'{allowed_path}: "{source} | {name}" is allowed but no program defines it any more')
        failed = True
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
