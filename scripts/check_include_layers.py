#!/usr/bin/env python3
"""Checks that the folders below the windows include each other without a loop.

The folders are src/core/<sub> (the files directly in src/core count as "core"), src/model,
src/data and src/indicators; a folder's own subfolders count as the folder. Every quoted
#include of a file in one of them by a file in another is an edge. The script lists the edges it
found with the number of includes behind each, and fails when the edges form a loop, naming the
folders of each loop and the includes that close it.

    check_include_layers.py <src folder>
"""

import os
import re
import sys
from collections import defaultdict

LOWER = ("model", "data", "indicators")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(rel):
    """The checked folder a path below src/ belongs to, or None."""
    parts = rel.split("/")
    if parts[0] == "core":
        return "core" if len(parts) == 2 else "core/" + parts[1]
    if parts[0] in LOWER and len(parts) > 1:
        return parts[0]
    return None


def include_edges(src):
    edges = defaultdict(list)
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            here = folder_of(rel)
            if here is None:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    local = os.path.normpath(os.path.join(os.path.dirname(rel), target))
                    if not os.path.exists(os.path.join(src, target)) and os.path.exists(
                            os.path.join(src, local)):
                        target = local.replace(os.sep, "/")
                    there = folder_of(target)
                    if there is not None and there != here:
                        edges[(here, there)].append(f"{rel} -> {target}")
    return edges


def loops(nodes, edges):
    """Strongly connected components with more than one folder (Tarjan)."""
    succ = defaultdict(list)
    for a, b in edges:
        succ[a].append(b)
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in succ[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                found.append(sorted(comp))

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    src = sys.argv[1]
    edges = include_edges(src)
    nodes = {n for e in edges for n in e}
    for (a, b), why in sorted(edges.items()):
        print(f"{a} -> {b} ({len(why)})")
    bad = loops(nodes, edges)
    for comp in bad:
        print("Include loop between " + ", ".join(comp) + ":")
        for (a, b), why in sorted(edges.items()):
            if a in comp and b in comp:
                for w in why:
                    print("    " + w)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
