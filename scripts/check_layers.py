#!/usr/bin/env python3
"""Holds the code to its layers.

Usage: scripts/check_layers.py [PROJECT_ROOT]

Every folder directly below src/platform, every other folder directly below src, and app/ is one library,
defined by the one add_library of its CMakeLists.txt; its target_link_libraries line says which libraries
it sits on. A library's sources (its tests/ folder excepted) may include only its own headers and those of
the libraries it sits on, directly or through them. A folder's tests may include the test kit
(oilport_testing) and whatever it or the libraries their test target links reach. The link graph itself
must have no cycle. Prints one line per offence and exits 1 if there is any.
"""

import pathlib
import re
import sys

SOURCE_SUFFIXES = {".h", ".cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:platform/)?[a-z_]+)/[^"]*"', re.MULTILINE)
TEST_KIT = "oilport_testing"
OUR_TARGET = re.compile(r"\boilport_\w+\b")
NOT_A_LAYER = {"oilport_options"}


def strip_comments(cmake_text):
    return "\n".join(line.split("#", 1)[0] for line in cmake_text.splitlines())


def calls(cmake_text, command):
    """The argument lists of every call of `command`, as lists of words."""
    found = []
    for match in re.finditer(r"\b" + command + r"\s*\(([^)]*)\)", cmake_text):
        found.append(match.group(1).split())
    return found


def ours(word):
    return OUR_TARGET.fullmatch(word) and word not in NOT_A_LAYER


def read_folder(folder, name, problems):
    """(library name, libraries it links, libraries its tests link) of one folder."""
    cmake_files = sorted(folder.rglob("CMakeLists.txt"))
    if not (folder / "CMakeLists.txt").exists():
        problems.append(f"{name}/: no CMakeLists.txt defines its library")
        return None
    text = strip_comments("\n".join(path.read_text() for path in cmake_files))
    libraries = [args[0] for args in calls(text, "add_library") if args]
    if len(libraries) != 1:
        problems.append(f"{name}/CMakeLists.txt: defines {len(libraries)} libraries, not exactly one")
        return None
    library = libraries[0]
    links = set()
    for args in calls(text, "target_link_libraries"):
        if args and args[0] == library:
            links.update(word for word in args[1:] if ours(word))
    test_links = set()
    for args in calls(text, "oilport_add_tests"):
        if "LIBS" in args:
            test_links.update(w for w in args[args.index("LIBS") + 1:] if ours(w))
    return library, links, test_links


def find_cycle(graph):
    """One cycle of the graph as a list of names, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                cycle = visit(nxt)
                if cycle:
                    return cycle
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            cycle = visit(node)
            if cycle:
                return cycle
    return None


def reach(graph, starts):
    seen = set()
    todo = list(starts)
    while todo:
        node = todo.pop()
        if node in seen:
            continue
        seen.add(node)
        todo.extend(graph.get(node, ()))
    return seen


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    problems = []
    folders = {}  # library -> folder, as includes name it ("platform/core", "frame", "app")
    graph = {}  # library -> libraries it links
    test_graph = {}
    engine = root / "src" / "platform"
    candidates = [("platform/" + path.name, path) for path in sorted(engine.iterdir()) if path.is_dir()]
    candidates += [(path.name, path) for path in sorted((root / "src").iterdir())
                   if path.is_dir() and path != engine]
    candidates.append(("app", root / "app"))
    paths = dict(candidates)
    for name, folder in candidates:
        read = read_folder(folder, name, problems)
        if read:
            library, links, test_links = read
            folders[library] = name
            graph[library] = links
            test_graph[library] = test_links

    for library, links in graph.items():
        for unknown in sorted(links - graph.keys()):
            problems.append(f"{folders[library]}/CMakeLists.txt: links {unknown}, which no folder defines")
    cycle = find_cycle(graph)
    if cycle:
        problems.append("link cycle: " + " -> ".join(cycle))

    library_of_folder = {name: library for library, name in folders.items()}
    for library, name in sorted(folders.items(), key=lambda item: item[1]):
        allowed = {folders[lib] for lib in reach(graph, [library]) if lib in folders}
        test_reach = reach(graph, test_graph[library] | {TEST_KIT})
        allowed_in_tests = allowed | {folders[lib] for lib in test_reach if lib in folders}
        for path in sorted(paths[name].rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            relative = path.relative_to(root)
            in_tests = "tests" in path.relative_to(paths[name]).parts[:-1]
            for match in INCLUDE.finditer(path.read_text(errors="replace")):
                target = match.group(1)
                if target not in library_of_folder:
                    problems.append(f"{relative}: includes {match.group(0).strip()}: no library there")
                elif target not in (allowed_in_tests if in_tests else allowed):
                    problems.append(f"{relative}: includes {match.group(0).strip()}, but {library} does not "
                                    f"sit above {library_of_folder[target]}")

    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"layers: {len(graph)} libraries, no cycle, every include allowed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
