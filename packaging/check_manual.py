#!/usr/bin/env python3
"""Checks that a manual page and the program's own usage text name the same
options: every option the usage text shows is described in the page, and the
page describes no option the program does not show.

    check_manual.py PAGE.1 PROGRAM [ARG... [-- ARG...]...]

runs PROGRAM once per group of arguments (separated by --) and reads its
usage texts from standard output (whatever the exit status: the console
tools print theirs on a usage error)."""
import re
import subprocess
import sys

# An option: one or two dashes and a word, not inside a word ("16-bit",
# "tonkari-convert").
OPTION = re.compile(r"(?<![\w-])(--?[a-z0-9][a-z0-9-]*)")


def page_text(path):
    with open(path, encoding="utf-8") as f:
        roff = f.read()
    text = roff.replace("\\-", "-")
    text = re.sub(r"\\f[BIRP]", "", text)  # font changes
    text = re.sub(r"\\\(..", " ", text)  # named characters such as \(lq
    return text


def options(text):
    return set(OPTION.findall(text))


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    page, program = sys.argv[1], sys.argv[2]
    groups = [[]]
    for arg in sys.argv[3:]:
        if arg == "--":
            groups.append([])
        else:
            groups[-1].append(arg)
    in_usage = set()
    for args in groups:
        run = subprocess.run([program, *args], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        shown = options(run.stdout)
        if not shown:
            print(f"check_manual: {' '.join([program, *args])} printed no option", file=sys.stderr)
            return 1
        in_usage |= shown
    in_page = options(page_text(page))
    failed = False
    for option in sorted(in_usage - in_page):
        print(f"check_manual: {page} does not describe {option}", file=sys.stderr)
        failed = True
    for option in sorted(in_page - in_usage):
        print(f"check_manual: {page} describes {option}, which the usage text does not show", file=sys.stderr)
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
