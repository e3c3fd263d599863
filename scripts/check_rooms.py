#!/usr/bin/env python3
"""Checks the rooms' include rules: a room includes only rooms below it,
no command is included from outside its folder, and no two units (a .cpp
with its .h) include each other, directly or round a longer circle."""
import os
import re
import sys

# Lowest first; a room may include its own and the ones before it.
ROOMS = ["model", "pattern", "analysis", "report", "driver", "farfield", "reflector",
         "dish", "cli", "chart", "sweep"]
COMMANDS = ["nec2cuts", "feedeff", "feedsweep"]
FREE = ["tests", "bench", "fuzz"]  # may include what they exercise

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def rank(path):
    top = path.split("/")[0]
    if top in ROOMS:
        return ROOMS.index(top)
    if top in COMMANDS:
        return len(ROOMS)
    return None


def sources(root):
    for top in ROOMS + COMMANDS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    full = os.path.join(folder, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/")


def unit(path):
    return path.rsplit(".", 1)[0]


def main(root):
    faults = []
    edges = {}
    for path in sources(root):
        with open(os.path.join(root, path), encoding="utf-8") as f:
            text = f.read()
        top = path.split("/")[0]
        for inc in INCLUDE.findall(text):
            if not os.path.exists(os.path.join(root, inc)):
                continue  # generated or a library's
            itop = inc.split("/")[0]
            if itop in COMMANDS and itop != top:
                faults.append(f"{path} includes {inc}, another command's header")
            elif rank(inc) is not None and rank(inc) > rank(path):
                faults.append(f"{path} includes {inc}, a room above its own")
            if unit(inc) != unit(path):
                edges.setdefault(unit(path), set()).add(unit(inc))
    # circles between units
    state = {}

    def visit(u, trail):
        state[u] = 1
        for v in sorted(edges.get(u, ())):
            if state.get(v) == 1:
                faults.append("a circle of includes: " + " -> ".join(trail[trail.index(v):] + [v]))
            elif v not in state:
                visit(v, trail + [v])
        state[u] = 2

    for u in sorted(edges):
        if u not in state:
            visit(u, [u])
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
