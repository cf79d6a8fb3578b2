#!/usr/bin/env python3
"""Checks every quoted #include against the layering tables in README.md.

The README's "Architecture" section holds three tables: which folder may
include which, the few files that may also include something against that
table, and the include loops between files that may stay. Any other include
or loop fails the check, named by file, line and rule.

Usage: scripts/check_layers.py [--root DIR]   (exit 0 clean, 1 on a fault,
2 when the tables themselves cannot be read)
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
SKIP_DIRS = {".git", ".cache", "assets", "config", "scripts"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
TICKED = re.compile(r"`([^`]+)`")


class TableError(Exception):
    pass


def read_tables(readme):
    """The rows of every markdown table in the Architecture section, keyed by header."""
    tables = {}
    in_section = False
    header = None
    with open(readme, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if line.startswith("## "):
                in_section = line.strip() == "## Architecture"
                header = None
                continue
            if not in_section:
                continue
            if not line.startswith("|"):
                header = None
                continue
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if header is None:
                header = tuple(c.lower() for c in cells)
                tables[header] = []
            elif set("".join(cells)) <= set("-: "):
                continue  # the rule under the header
            else:
                tables[header].append((number, cells))
    return tables


def table(tables, *header):
    rows = tables.get(tuple(header))
    if rows is None:
        raise TableError("README.md has no Architecture table headed | %s |" % " | ".join(header))
    return rows


def folder_of(path, folders):
    """The most specific table folder that holds `path`, or None."""
    best = None
    for folder in folders:
        if path.startswith(folder) and (best is None or len(folder) > len(best)):
            best = folder
    return best


def source_files(root):
    for directory, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not d.startswith("build"))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")


def resolve(root, source, included):
    """The repository path an include names, or None for a header from outside (a library)."""
    here = os.path.dirname(source)
    for base in ("", here, "tests", "bench", "fuzz"):
        candidate = os.path.normpath(os.path.join(base, included)).replace(os.sep, "/")
        if not candidate.startswith("..") and os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def unit(path):
    """A header and its source file are one unit: Garden.h and Garden.cpp are "garden/Garden"."""
    return os.path.splitext(path)[0]


def strongly_connected(edges):
    """Tarjan's components of more than one unit, each as a set."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = set()
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.add(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(component)

    sys.setrecursionlimit(max(10000, sys.getrecursionlimit()))
    for v in sorted(edges):
        if v not in index:
            visit(v)
    return found


def path_between(edges, members, start, goal):
    """The shortest include path from `start` to `goal` inside `members`."""
    paths = {start: [start]}
    queue = [start]
    while queue:
        v = queue.pop(0)
        if v == goal:
            return paths[v]
        for w in sorted(edges.get(v, ())):
            if w in members and w not in paths:
                paths[w] = paths[v] + [w]
                queue.append(w)
    return [start, goal]


def new_loop(edges, component, knots):
    """A loop in `component` through an include that no listed loop explains."""
    for u in sorted(component):
        for w in sorted(edges.get(u, ())):
            if w in component and not any(u in knot and w in knot for knot in knots):
                return [u] + path_between(edges, component, w, u)
    return sorted(component)


def check(root):
    tables = read_tables(os.path.join(root, "README.md"))
    rules = {}
    open_to_all = set()
    for number, cells in table(tables, "folder", "may include"):
        folders = TICKED.findall(cells[0])
        if not folders:
            raise TableError("README.md:%d: a folder row names no `folder/`" % number)
        for folder in folders:
            rules[folder] = set(TICKED.findall(cells[1])) | {folder}
            if cells[1].startswith("everything"):
                open_to_all.add(folder)
    for folder in open_to_all:
        rules[folder] = set(rules)
    ties = {}
    for number, cells in table(tables, "file", "may also include", "why"):
        files, targets = TICKED.findall(cells[0]), TICKED.findall(cells[1])
        if len(files) != 1 or not targets or not cells[2]:
            raise TableError("README.md:%d: a tie names one file, what it includes and why" % number)
        ties.setdefault(files[0], set()).update(targets)
    knots = []
    loop_scope = set()
    for number, cells in table(tables, "loop", "why"):
        members = set(TICKED.findall(cells[0]))
        if len(members) < 2 or not cells[1]:
            raise TableError("README.md:%d: a loop names two files or more and why" % number)
        knots.append(members)
    for number, cells in table(tables, "loops are checked in", "why"):
        loop_scope.update(TICKED.findall(cells[0]))

    faults = []
    used_ties = set()
    edges = {}
    for source in source_files(root):
        folder = folder_of(source, rules)
        if folder is None:
            faults.append("%s: its folder has no row in README.md's layering table" % source)
            continue
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(root, source, match.group(1))
                if target is None:
                    continue
                if unit(target) != unit(source):
                    edges.setdefault(unit(source), set()).add(unit(target))
                target_folder = folder_of(target, rules)
                if target_folder in rules[folder]:
                    continue
                if target in ties.get(source, ()):
                    used_ties.add((source, target))
                    continue
                faults.append('%s:%d: includes "%s", but %s may include only %s' % (
                    source, number, match.group(1), folder, ", ".join(sorted(rules[folder]))))

    for source, targets in sorted(ties.items()):
        for target in sorted(targets):
            if (source, target) not in used_ties:
                faults.append("README.md: the tie %s -> %s is no longer used; take it off the table" % (source, target))

    scoped = {u: {w for w in ws if folder_of(w, loop_scope)} for u, ws in edges.items() if folder_of(u, loop_scope)}
    components = strongly_connected(scoped)
    for component in components:
        if component not in knots:
            faults.append("include loop not in README.md's loop table: %s" % " -> ".join(new_loop(scoped, component, knots)))
    for knot in knots:
        if not any(knot <= component for component in components):
            faults.append("README.md: the loop %s no longer exists as listed; update the table" % ", ".join(sorted(knot)))
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    try:
        faults = check(os.path.abspath(args.root))
    except (TableError, OSError) as error:
        print("check_layers: %s" % error, file=sys.stderr)
        return 2
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print("check_layers: %d fault(s)" % len(faults), file=sys.stderr)
        return 1
    print("check_layers: every include keeps to the layering table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
