#!/usr/bin/env bash
# The house rules that a compiler does not check, over the source tree (the repository's, or the one
# given first):
#   1. nothing under src/ outside src/platform/ includes a Qt, X11, xcb, Wayland, Win32 or POSIX header;
#   2. the folders include one another without a cycle: every src/<room>/ and src/platform/<room>/ is a
#      node, and a line #include "a/b/c.h" that names a file under src/ is an edge to that file's folder;
#   3. no role library (one defined in src/saver/, src/dialog/, src/preview/ or src/startup/) links a
#      library of another role, directly or through other libraries (read from the target_link_libraries
#      of src/'s CMake lists); only the program file, in src/ itself, links them all.
# It says what it checked and what it found, and ends with "house: ok (...)" or the faults and status 1.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
exec python3 - "$root" <<'PY'
import os
import re
import sys

root = sys.argv[1]
src = os.path.join(root, "src")
if not os.path.isdir(src):
    print(f"house: no src/ folder under {root}")
    sys.exit(1)

ROLES = ("saver", "dialog", "preview", "startup")
SOURCE_ENDINGS = (".h", ".hpp", ".hh", ".inl", ".c", ".cc", ".cpp", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# Headers of a window system, a toolkit or an operating system: what only src/platform/ may include.
HOST_HEADERS = [
    ("Qt", re.compile(r"^(Q[A-Za-z0-9_]*(/.*)?|qt[^/]*(/.*)?|q[a-z0-9_]+\.h)$")),
    ("X11", re.compile(r"^X11/")),
    ("xcb", re.compile(r"^xcb/")),
    ("Wayland", re.compile(r"^wayland")),
    ("Win32", re.compile(r"^(windows|winuser|winbase|windef|winnt|wingdi|winreg|winsock2?|ws2tcpip|shellapi|"
                         r"shlobj|shlwapi|commctrl|commdlg|objbase|ole2|oleauto|mmsystem|tchar|ddraw|d3d[0-9a-z]*|"
                         r"dinput|dxgi|direct\.h|io|process|conio)(\.h)?$", re.IGNORECASE)),
    ("POSIX", re.compile(r"^(unistd|fcntl|pthread|dlfcn|signal|poll|pwd|grp|dirent|termios|spawn|sched|"
                         r"semaphore|syslog|netdb|libgen|glob|fnmatch|wordexp|strings|utime|utmpx?|"
                         r"aio|mqueue|langinfo|iconv|nl_types|ftw|regex|sys/.*|netinet/.*|arpa/.*|linux/.*)\.h$")),
]


def node_of(relative):
    """The folder a file under src/ belongs to: platform/<room>, <room>, or the file's own folder."""
    parts = relative.split("/")
    if parts[0] == "platform" and len(parts) >= 3:
        return "platform/" + parts[1]
    if len(parts) >= 2:
        return parts[0]
    return "."  # the program's own files, src/main.cpp


files = []
for folder, subfolders, names in os.walk(src):
    subfolders.sort()
    for name in sorted(names):
        if name.endswith(SOURCE_ENDINGS):
            files.append(os.path.relpath(os.path.join(folder, name), src).replace(os.sep, "/"))

faults = []
host_includes = []
edges = {}  # (from, to) -> the first include line that makes the edge
nodes = set()
for relative in files:
    here = node_of(relative)
    nodes.add(here)
    with open(os.path.join(src, relative), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, name = match.groups()
            closing = ">" if kind == "<" else '"'
            where = f"src/{relative}:{number}: #include {kind}{name}{closing}"
            if kind == "<" and not relative.startswith("platform/"):
                for family, pattern in HOST_HEADERS:
                    if pattern.match(name):
                        host_includes.append(f"{where} ({family})")
                        break
            if kind == '"' and "/" in name and os.path.isfile(os.path.join(src, name)):
                there = node_of(name)
                if there != here:
                    edges.setdefault((here, there), where)

print(f"house: {len(files)} files under src/")
print(f"house: host headers outside src/platform/: {len(host_includes)}")
for line in host_includes:
    print(f"  {line}")
faults += [f"host header outside src/platform/: {line}" for line in host_includes]

# Strongly connected components (Tarjan): any with more than one folder is a cycle.
graph = {node: sorted(to for (frm, to) in edges if frm == node) for node in nodes}
for (_, to) in edges:
    graph.setdefault(to, [])
index, low, stack, on_stack, components = {}, {}, [], set(), []


def visit(node):
    index[node] = low[node] = len(index)
    stack.append(node)
    on_stack.add(node)
    for nxt in graph[node]:
        if nxt not in index:
            visit(nxt)
            low[node] = min(low[node], low[nxt])
        elif nxt in on_stack:
            low[node] = min(low[node], index[nxt])
    if low[node] == index[node]:
        component = []
        while True:
            top = stack.pop()
            on_stack.discard(top)
            component.append(top)
            if top == node:
                break
        components.append(sorted(component))


sys.setrecursionlimit(10000)
for node in sorted(graph):
    if node not in index:
        visit(node)
cycles = [c for c in components if len(c) > 1]
print(f"house: {len(graph)} folders, {len(edges)} include edges between them, cycles: {len(cycles)}")
for cycle in cycles:
    members = set(cycle)
    print(f"  cycle among {', '.join(cycle)}:")
    for (frm, to), where in sorted(edges.items()):
        if frm in members and to in members:
            print(f"    {frm} -> {to}  ({where})")
    faults.append(f"include cycle among folders {', '.join(cycle)}")

# The libraries of src/ and what each links, from its CMake lists.
ADD = re.compile(r"\badd_library\s*\(\s*([A-Za-z0-9_.+-]+)", re.IGNORECASE)
LINK = re.compile(r"\btarget_link_libraries\s*\(\s*([A-Za-z0-9_.+-]+)([^)]*)\)", re.IGNORECASE | re.DOTALL)
defined_in = {}
links = {}
for folder, subfolders, names in os.walk(src):
    subfolders.sort()
    if "CMakeLists.txt" not in names:
        continue
    with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as text:
        lists = "\n".join(line.split("#", 1)[0] for line in text)
    relative = os.path.relpath(folder, src).replace(os.sep, "/")
    for match in ADD.finditer(lists):
        defined_in[match.group(1)] = relative
    for match in LINK.finditer(lists):
        links.setdefault(match.group(1), set()).update(match.group(2).split())


def role_of(target):
    folder = defined_in.get(target, "")
    first = folder.split("/")[0]
    return first if first in ROLES else None


role_libraries = sorted(t for t in defined_in if role_of(t))
role_faults = []
for library in role_libraries:
    # Every library it reaches, with the way it gets there.
    ways = {library: [library]}
    todo = [library]
    while todo:
        current = todo.pop()
        for linked in sorted(links.get(current, ())):
            if linked in defined_in and linked not in ways:
                ways[linked] = ways[current] + [linked]
                todo.append(linked)
    for reached, way in sorted(ways.items()):
        if role_of(reached) and role_of(reached) != role_of(library):
            role_faults.append(f"{library} ({role_of(library)}) links {reached} ({role_of(reached)}): "
                               + " -> ".join(way))
print(f"house: {len(defined_in)} libraries in src/, roles: "
      + ", ".join(f"{t} ({role_of(t)})" for t in role_libraries))
print(f"house: role libraries that link another role's: {len(role_faults)}")
for line in role_faults:
    print(f"  {line}")
faults += role_faults

if faults:
    print(f"house: {len(faults)} fault(s)")
    sys.exit(1)
print(f"house: ok ({len(files)} files, {len(graph)} folders, no cycle, no role links another)")
PY
