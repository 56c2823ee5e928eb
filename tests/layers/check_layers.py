#!/usr/bin/env python3
"""The include rules of the sources: includes run only downwards.

- Folders: checker/base < checker/repr < checker/parser < checker/analyzer < checker/checker
  < checker/import, and termtool/lib < termtool/clauses; a folder includes only itself and the
  folders below it, the two programs never each other. A program's main (a source directly in
  checker/ or termtool/) sits above every folder of its program.
- Inside checker/base: the layers of the "## Layers" section of checker/base/README.md, one
  numbered line per layer, lowest first, naming its units in backticks; every unit is in
  exactly one layer and includes only its own layer and those below.
- Inside every folder: no cycle of units (a unit is a header and its source together).

usage: check_layers.py ROOT          checks the tree, prints each fault, exits 1 on any
       check_layers.py --self-check ROOT
                                     checks a scratch copy of the tree with one bad include
                                     at a time and exits 1 unless every one is caught
"""
import os
import re
import shutil
import sys
import tempfile

STACKS = [
    ["checker/base", "checker/repr", "checker/parser", "checker/analyzer", "checker/checker",
     "checker/import"],
    ["termtool/lib", "termtool/clauses"],
]
PROGRAM_ROOTS = ["checker", "termtool"]
LAYERED_FOLDER = "checker/base"
SOURCE_EXTS = (".h", ".cpp")

# Known cycles that other branches are removing; the integrator deletes each entry when its
# fix lands. Each entry is a pair of units of one folder that may sit on one cycle.
ALLOWED_CYCLE_PAIRS = {
    frozenset({"termtool/lib/terms", "termtool/lib/var_bank"}),
    frozenset({"termtool/clauses/clause_set", "termtool/clauses/pd_tree"}),
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def folder_rank(folder):
    """(stack index, rank in the stack) of a folder, or None outside the stacks."""
    for s, stack in enumerate(STACKS):
        if folder in stack:
            return s, stack.index(folder)
    return None


def read_units(root):
    """unit -> set of included paths, for every source under the program roots."""
    units = {}
    for top in PROGRAM_ROOTS:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_EXTS):
                    continue
                path = os.path.join(dirpath, name)
                unit = os.path.relpath(os.path.splitext(path)[0], root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    incs = set(INCLUDE.findall(f.read()))
                units.setdefault(unit, set()).update(incs)
    return units


def resolve(root, unit, inc, units):
    """The unit an include names: a path from the root, else one relative to the includer."""
    for cand in (inc, os.path.join(os.path.dirname(unit), inc)):
        u = os.path.normpath(os.path.splitext(cand)[0]).replace(os.sep, "/")
        if u in units:
            return u
    return None


def read_layers(root):
    """unit name -> layer number from the README of the layered folder, and the faults."""
    path = os.path.join(root, LAYERED_FOLDER, "README.md")
    faults = []
    layers = {}
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError:
        return layers, ["%s: missing" % path]
    m = re.search(r"^## Layers\n(.*?)(?=^## |\Z)", text, re.M | re.S)
    if not m:
        return layers, ["%s: no '## Layers' section" % path]
    # A layer runs from its number to the next number or the next empty line.
    items = re.findall(r"^(\d+)\.(.*?)(?=^\d+\.|^\s*$|\Z)", m.group(1), re.M | re.S)
    for number, body in items:
        for name in re.findall(r"`([a-z0-9_]+)`", body):
            if name in layers:
                faults.append("%s: unit %s is in layers %d and %s" %
                              (path, name, layers[name], number))
            layers[name] = int(number)
    if not layers:
        faults.append("%s: the '## Layers' section names no units" % path)
    return layers, faults


def strongly_connected(graph):
    """The strongly connected components of more than one unit (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def cycle_allowed(comp):
    return len(comp) == 2 and frozenset(comp) in ALLOWED_CYCLE_PAIRS


def check(root):
    """The faults of the tree at root, one line each."""
    units = read_units(root)
    layers, faults = read_layers(root)
    base_units = {u.rsplit("/", 1)[1] for u in units if os.path.dirname(u) == LAYERED_FOLDER}
    for name in sorted(base_units - set(layers)):
        faults.append("%s/%s: in no layer of %s/README.md" % (LAYERED_FOLDER, name, LAYERED_FOLDER))
    for name in sorted(set(layers) - base_units):
        faults.append("%s/README.md: layer unit %s does not exist" % (LAYERED_FOLDER, name))

    graphs = {}
    for unit in sorted(units):
        folder = os.path.dirname(unit)
        src_rank = folder_rank(folder)
        for inc in sorted(units[unit]):
            target = resolve(root, unit, inc, units)
            if target is None or target == unit:
                continue
            tfolder = os.path.dirname(target)
            if tfolder == folder:
                graphs.setdefault(folder, {}).setdefault(unit, set()).add(target)
                if folder == LAYERED_FOLDER:
                    a = layers.get(unit.rsplit("/", 1)[1])
                    b = layers.get(target.rsplit("/", 1)[1])
                    if a is not None and b is not None and b > a:
                        faults.append("upward: %s (layer %d) includes %s (layer %d)" %
                                      (unit, a, target, b))
                continue
            dst_rank = folder_rank(tfolder)
            if dst_rank is None:
                continue  # a program's main or a file outside the stacks
            if src_rank is None:
                # A program's main sits above the folders of its own program only.
                if not tfolder.startswith(folder + "/"):
                    faults.append("across programs: %s includes %s" % (unit, target))
                continue
            if src_rank[0] != dst_rank[0]:
                faults.append("across programs: %s includes %s" % (unit, target))
            elif dst_rank[1] > src_rank[1]:
                faults.append("upward: %s includes %s" % (unit, target))
    for folder in sorted(graphs):
        for comp in strongly_connected(graphs[folder]):
            if not cycle_allowed(comp):
                faults.append("cycle in %s: %s" % (folder, " <-> ".join(comp)))
    return faults


def copy_tree(root, dest):
    for top in PROGRAM_ROOTS:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            rel = os.path.relpath(dirpath, root)
            os.makedirs(os.path.join(dest, rel), exist_ok=True)
            for name in files:
                if name.endswith(SOURCE_EXTS) or name == "README.md":
                    shutil.copy(os.path.join(dirpath, name), os.path.join(dest, rel, name))


def append(path, text):
    with open(path, "a", encoding="utf-8") as f:
        f.write(text)


def self_check(root):
    """Each bad change to a scratch copy must give the fault named; the copy itself none."""
    cases = [
        # An include of a higher layer of the base folder: the exit chain reaching the modules.
        ("upward include between base layers",
         lambda d: append(os.path.join(d, "checker/base/exit_handler.cpp"),
                          '#include "checker/base/modules.h"\n'),
         "upward: checker/base/exit_handler"),
        # A base unit including a folder built on it.
        ("upward include between folders",
         lambda d: (os.makedirs(os.path.join(d, "checker/repr"), exist_ok=True),
                    append(os.path.join(d, "checker/repr/term.h"), "#pragma once\n"),
                    append(os.path.join(d, "checker/base/errors.cpp"),
                           '#include "checker/repr/term.h"\n')),
         "upward: checker/base/errors includes checker/repr/term"),
        # Two units of one layer that include each other.
        ("cycle inside a layer",
         lambda d: append(os.path.join(d, "checker/base/exit_handler.cpp"),
                          '#include "checker/base/console.h"\n'),
         "cycle in checker/base:"),
        ("termtool library including its clauses",
         lambda d: append(os.path.join(d, "termtool/lib/dstr.cpp"),
                          '#include "termtool/clauses/clause.h"\n'),
         "upward: termtool/lib/dstr includes termtool/clauses/clause"),
        ("the checker including the term tool",
         lambda d: append(os.path.join(d, "checker/base/timing.cpp"),
                          '#include "termtool/lib/dstr.h"\n'),
         "across programs: checker/base/timing includes termtool/lib/dstr"),
        ("a base unit in no layer",
         lambda d: append(os.path.join(d, "checker/base/stray_unit.h"), "#pragma once\n"),
         "checker/base/stray_unit: in no layer"),
    ]
    failed = 0
    with tempfile.TemporaryDirectory(prefix="check_layers_") as scratch:
        clean = os.path.join(scratch, "clean")
        copy_tree(root, clean)
        faults = check(clean)
        if faults:
            print("self-check: the unchanged copy already has faults:")
            for f in faults:
                print("  " + f)
            return 1
        for n, (name, change, expected) in enumerate(cases):
            d = os.path.join(scratch, "case%d" % n)
            copy_tree(root, d)
            change(d)
            faults = check(d)
            if not any(expected in f for f in faults):
                failed += 1
                print("self-check: %s: expected a fault with %r, got %r" % (name, expected, faults))
            else:
                print("self-check: %s: caught" % name)
    return 1 if failed else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--self-check":
        return self_check(argv[2])
    if len(argv) != 2:
        print(__doc__)
        return 2
    faults = check(argv[1])
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
