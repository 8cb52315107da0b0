#!/usr/bin/python3
"""Fails when a layer reaches above itself, or when the tests stop mirroring the layers.

The layers, lowest first: engine (src/, include/) -> script language (kscript/) ->
calculator/ -> shell/. The browser bridge (webwin/) stands apart: it uses nothing of ours,
and the shell uses only its public header and its public library. The bridge carries its own
tests and benchmark (webwin/tests, webwin/bench): they too use nothing of ours, and the bridge's
library does not include them.

Every include of every file in a layer folder is resolved as the compiler would find it:
a quoted include first beside the including file, then in the include folders the CMake
files declare for the layers the file may see. An include those folders cannot satisfy but
another folder of the tree can (a higher layer's include folder, a top folder, the tree
itself) only builds because something leaks a higher folder in: it fails too. So a header
name that exists in two layers cannot hide an upward include, and a path that walks out of
its layer ("../") is judged by where it lands. Every file is scanned whatever its extension
(binary files aside), and every top folder with sources must belong to a layer or be named
as standing outside them. The CMake link and include-folder lines are checked the same way.
A layer reaches only the public headers of the layers below it: those under an include folder
its CMake file makes PUBLIC or INTERFACE (the engine's include/, and the include/ of each folder of
src/), and a public header includes no private one.

Inside the engine the folders of src/ stand in the order src/CMakeLists.txt declares
(KAVLO_ENGINE_ORDER, lowest first; folders named together stand on one rung): a folder
includes nothing from a folder above it, and every folder of src/ has its place. Each folder's
door is its include/ folder; its other headers are found from the folder's root, by the folder
alone: a folder includes no other folder's private header.

The tests mirror the layers: every folder under tests/ names the source folder its tests are
about (tests/engine/nat for src/nat, tests/shell/app for shell/app; the oracle tests mirror the
same folders inside tests/oracle), unless it is one of the few folders of test tooling named
below; a test source lies at a layer's test root only when the layer's own root holds
sources too; and the other way round, every folder of a layer that holds compiled sources has
its test folder (a folder of headers alone needs none). A test includes the headers of its own
layer and the public headers of those below it; the tests of an engine folder include nothing
from a folder above it.

Run as: check_layers.py <tree>
"""

import os
import re
import sys

LAYERS = [["src", "include"], ["kscript"], ["calculator"], ["shell"]]
APART = "webwin"
APART_PUBLIC_HEADER = "webwin/webwin.h"
APART_PUBLIC_TARGET = "webwin"
# Folders that are no layer: they may use every layer (tests, benchmarks) or hold no code of
# the product (build support, third-party sources, build output).
OUTSIDE = {"tests", "bench", "cmake", "scripts", "third_party", "build"}
# Folders of tests and benchmarks: at the top of the tree, and inside the bridge.
TEST_FOLDERS = ("tests", "bench")

# The test folders that mirror a layer, with the source folder each mirrors.
TEST_MIRRORS = {"engine": "src", "kscript": "kscript", "calculator": "calculator", "shell": "shell"}
# A test folder that holds the same mirror again, for an executable of its own.
TEST_MIRROR_AGAIN = "oracle"
# Test folders that mirror nothing (tooling, data, whole-program checks, programs of their own),
# wherever they lie in the tests: nothing under them is judged.
TEST_FOLDERS_APART = {"support", "data", "main", "fuzz", "readme", "plugins", "layers", "scripts",
                      "crash_probe", "latex_host"}
COMPILED_SOURCE = (".c", ".cc", ".cpp", ".cxx")

INCLUDE_LINE = re.compile(r'^\s*#\s*include(?:_next)?\s*([<"])([^>"]+)[>"]')
CMAKE_COMMAND = re.compile(r'\b(add_library|add_executable|target_link_libraries|target_include_directories|set)\s*\(',
                           re.IGNORECASE)
# The engine's folders, lowest first, as src/CMakeLists.txt declares them.
ENGINE_ORDER_FILE = os.path.join("src", "CMakeLists.txt")
ENGINE_ORDER_NAME = "KAVLO_ENGINE_ORDER"
ENGINE_SOURCES = "src"
ENGINE_FOLDER_WORD = "${folder}"  # the engine's folders declare their include folders in a loop
CMAKE_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "SYSTEM", "BEFORE", "AFTER", "STATIC", "SHARED",
                  "MODULE", "OBJECT", "ALIAS", "IMPORTED", "GLOBAL", "EXCLUDE_FROM_ALL", "WIN32",
                  "MACOSX_BUNDLE", "LINK_PUBLIC", "LINK_PRIVATE", "LINK_INTERFACE_LIBRARIES", "UNKNOWN"}
OUTSIDE_LAYER = -1   # a place that is no layer (tests, third-party sources, ...)
APART_LAYER = -2     # the browser bridge
LEAVES_TREE = -3     # a place outside the tree


def skipped_folder(name):
    """Build output, hidden folders and unpacked third-party sources, wherever they lie."""
    return name.startswith(".") or name.startswith("build") or name == "third_party"


class Tree:
    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.layer_of_top = {}
        for i, folders in enumerate(LAYERS):
            for folder in folders:
                self.layer_of_top[folder] = i
        self.layer_of_top[APART] = APART_LAYER
        self.failures = []
        self.roots = []        # (include folder, layer of the folder, whether it is public)
        self.rung = None       # engine folder -> its rung in the declared order (None: no order read)
        self.targets = {}      # target name -> layer of the CMake file that defines it
        self.links = []        # (CMake file, target, linked items)
        self.include_dirs = []  # (CMake file, target, folders)

    # -- places ------------------------------------------------------------------------
    def layer(self, path):
        """The layer a path of the tree lies in."""
        rel = os.path.relpath(os.path.realpath(path), self.root)
        if rel == ".." or rel.startswith(".." + os.sep):
            return LEAVES_TREE
        top = rel.split(os.sep)[0]
        return self.layer_of_top.get(top, OUTSIDE_LAYER)

    def rel(self, path):
        return os.path.relpath(path, self.root)

    def layer_name(self, layer):
        if layer >= 0:
            return "/".join(LAYERS[layer])
        return {APART_LAYER: APART, OUTSIDE_LAYER: "no layer", LEAVES_TREE: "outside the tree"}[layer]

    # -- the CMake files -----------------------------------------------------------------
    def cmake_files(self):
        for dirpath, dirnames, filenames in os.walk(self.root):
            dirnames[:] = sorted(d for d in dirnames if not skipped_folder(d))
            for f in sorted(filenames):
                if f == "CMakeLists.txt" or f.endswith(".cmake"):
                    yield os.path.join(dirpath, f)

    @staticmethod
    def commands(text):
        """(name, argument words) of the commands this checker reads, comments removed."""
        text = re.sub(r'#[^\n]*', '', text)
        for m in CMAKE_COMMAND.finditer(text):
            depth, at = 1, m.end()
            while at < len(text) and depth > 0:
                depth += {"(": 1, ")": -1}.get(text[at], 0)
                at += 1
            words = re.findall(r'"[^"]*"|[^\s"]+', text[m.end():at - 1])
            yield m.group(1).lower(), [w.strip('"') for w in words]

    def folder_word(self, word, here):
        """The folder a word of target_include_directories names, or None when unknown."""
        for var in ("PROJECT_SOURCE_DIR", "CMAKE_SOURCE_DIR"):
            word = word.replace("${%s}" % var, self.root)
        for var in ("CMAKE_CURRENT_SOURCE_DIR", "CMAKE_CURRENT_LIST_DIR"):
            word = word.replace("${%s}" % var, here)
        if "$" in word or word in CMAKE_KEYWORDS:
            return None
        return os.path.normpath(os.path.join(here, word))

    def folder_words(self, word, here, path):
        """The folders a word names: one for each engine folder in the loop over the order."""
        if ENGINE_FOLDER_WORD in word and self.rel(path) == ENGINE_ORDER_FILE:
            names = [word.replace(ENGINE_FOLDER_WORD, folder) for folder in sorted(self.rung or {})]
        else:
            names = [word]
        return [d for d in (self.folder_word(w, here) for w in names) if d is not None]

    def read_cmake(self):
        for path in self.cmake_files():
            here = os.path.dirname(path)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for name, words in self.commands(text):
                if not words:
                    continue
                if name in ("add_library", "add_executable"):
                    layer = self.layer(here)
                    if "ALIAS" in words[1:] and words.index("ALIAS") + 1 < len(words):
                        layer = self.targets.get(words[words.index("ALIAS") + 1], layer)
                    if "$" not in words[0]:  # a name made in a loop is judged where it is used
                        self.targets[words[0]] = layer
                elif name == "set":
                    if words[0] == ENGINE_ORDER_NAME and self.rel(path) == ENGINE_ORDER_FILE:
                        self.rung = {folder: i for i, rung in enumerate(words[1:]) for folder in rung.split()}
                elif name == "target_link_libraries":
                    self.links.append((path, words[0], [w for w in words[1:] if w not in CMAKE_KEYWORDS]))
                else:
                    folders, public = [], True
                    for w in words[1:]:
                        if w in ("PUBLIC", "INTERFACE", "PRIVATE"):
                            public = w != "PRIVATE"
                        for d in self.folder_words(w, here, path):
                            folders.append(d)
                            self.roots.append((d, self.layer(d), public))
                    self.include_dirs.append((path, words[0], folders))

    def target_layer(self, target, cmake_file):
        return self.targets.get(target, self.layer(os.path.dirname(cmake_file)))

    def check_cmake(self):
        for path, target, items in self.links:
            here = self.target_layer(target, path)
            for item in items:
                if item not in self.targets:
                    continue  # a system or third-party library
                there = self.targets[item]
                if not self.may_link(here, there, item):
                    self.fail(path, "%s (%s) links %s (%s)" % (target, self.layer_name(here), item,
                                                                self.layer_name(there)))
        for path, target, folders in self.include_dirs:
            here = self.target_layer(target, path)
            for d in folders:
                if not self.may_see_folder(here, d):
                    self.fail(path, "%s (%s) adds the include folder %s (%s)" % (
                        target, self.layer_name(here), self.rel(d), self.layer_name(self.layer(d))))

    @staticmethod
    def may_link(here, there, item):
        if here == OUTSIDE_LAYER or there == OUTSIDE_LAYER:
            return True
        if here == APART_LAYER:
            return there == APART_LAYER
        if there == APART_LAYER:
            return here == len(LAYERS) - 1 and item == APART_PUBLIC_TARGET
        return there <= here

    def may_see_folder(self, here, folder):
        there = self.layer(folder)
        if here == OUTSIDE_LAYER or there == OUTSIDE_LAYER:
            return True
        if there == LEAVES_TREE:
            return False
        if here == APART_LAYER:
            return there == APART_LAYER
        if there == APART_LAYER:
            return here == len(LAYERS) - 1 and os.path.realpath(folder) == os.path.realpath(
                os.path.join(self.root, os.path.dirname(APART_PUBLIC_HEADER)))
        return there <= here

    # -- the includes --------------------------------------------------------------------
    def visible_roots(self, here):
        """The include folders a file of the layer may be compiled with, its own layer first."""
        def rank(layer):
            if here == APART_LAYER:
                return 0 if layer == APART_LAYER else None
            if layer == APART_LAYER:
                return len(LAYERS) if here == len(LAYERS) - 1 else None
            if layer < 0 or layer > here:
                return None
            return here - layer
        ranked = [(rank(layer), folder) for folder, layer, public in self.roots
                  if rank(layer) is not None and (public or layer == here)]
        return [folder for _, folder in sorted(ranked, key=lambda r: r[0])]

    def fallback_roots(self):
        """Every other folder an include could be found in if the build let it."""
        tops = [os.path.join(self.root, d) for d in sorted(os.listdir(self.root))
                if os.path.isdir(os.path.join(self.root, d)) and not skipped_folder(d)]
        return [folder for folder, _, _ in self.roots] + tops + [self.root]

    def is_public(self, path):
        """Whether a file lies under an include folder its layer makes public."""
        layer = self.layer(path)
        real = os.path.realpath(path)
        return any(public and there == layer and real.startswith(os.path.realpath(folder) + os.sep)
                   for folder, there, public in self.roots)

    def engine_folder(self, path):
        """The folder of src/ a path lies in, or None."""
        parts = self.rel(os.path.realpath(path)).split(os.sep)
        return parts[1] if len(parts) > 2 and parts[0] == ENGINE_SOURCES else None

    def below_in_engine(self, source_folder, target):
        """Whether an include of target from a file of the engine folder may stand."""
        there = self.engine_folder(target)
        if self.rung is None or source_folder is None or there is None:
            return True
        if source_folder not in self.rung or there not in self.rung:
            return True  # the folder without a place is named once, by check_engine_order
        return self.rung[there] <= self.rung[source_folder]

    def reaches(self, here, source, target):
        """Why an include of a file of layer `here` from `source` may not stand, or None: a
        private header of a layer below, a private header from a public one, a folder of the
        engine above the including one."""
        there = self.layer(target)
        if 0 <= there < here and not self.is_public(target):
            return "a private header of %s" % self.layer_name(there)
        if there == here and self.is_public(source) and not self.is_public(target):
            return "a private header from a public one"
        if there == here == 0 and not self.below_in_engine(self.engine_folder(source), target):
            return "a folder above %s in %s" % (self.engine_folder(source), ENGINE_ORDER_NAME)
        if there == here == 0 and self.engine_folder(target) not in (None, self.engine_folder(source)) \
                and not self.is_public(target):
            return "a private header of the folder %s" % self.engine_folder(target)
        return None

    def own_root(self, here, path):
        """A file of an engine folder finds the folder's own headers from the folder's root."""
        folder = self.engine_folder(path) if here == 0 else None
        return [os.path.join(self.root, ENGINE_SOURCES, folder)] if folder else []

    def check_engine_order(self):
        sources = os.path.join(self.root, ENGINE_SOURCES)
        if self.rung is None or not os.path.isdir(sources):
            return
        for d in self.subfolders(sources):
            if d not in self.rung:
                self.fail(os.path.join(sources, d), "the folder %s/%s has no place in %s (%s)" % (
                    ENGINE_SOURCES, d, ENGINE_ORDER_NAME, ENGINE_ORDER_FILE))

    @staticmethod
    def find(folders, path):
        for folder in folders:
            candidate = os.path.normpath(os.path.join(folder, path))
            if os.path.isfile(candidate):
                return candidate
        return None

    def may_include(self, here, source, target):
        there = self.layer(target)
        if there == LEAVES_TREE:
            return False
        if here == APART_LAYER:
            if there == APART_LAYER:
                return not self.bridge_test_place(target) or self.bridge_test_place(source)
            return there == OUTSIDE_LAYER and not self.in_product_outside(target)
        if there == APART_LAYER:
            return here == len(LAYERS) - 1 and os.path.realpath(target) == os.path.realpath(
                os.path.join(self.root, APART_PUBLIC_HEADER))
        if there == OUTSIDE_LAYER:
            return not self.in_product_outside(target)
        return there <= here

    def in_product_outside(self, target):
        """Tests and benchmarks are no layer, but no layer may include them either."""
        top = self.rel(target).split(os.sep)[0]
        return top in TEST_FOLDERS

    def bridge_test_place(self, path):
        """The bridge's own tests and benchmark: only they may include their files."""
        parts = self.rel(path).split(os.sep)
        return len(parts) > 2 and parts[0] == APART and parts[1] in TEST_FOLDERS

    def source_files(self, top):
        for dirpath, dirnames, filenames in os.walk(os.path.join(self.root, top)):
            dirnames[:] = sorted(d for d in dirnames if not skipped_folder(d))
            for f in sorted(filenames):
                yield os.path.join(dirpath, f)

    @staticmethod
    def include_lines(path):
        with open(path, "rb") as f:
            data = f.read()
        if b"\0" in data:
            return []  # a binary file (an icon, an image) includes nothing
        lines = data.decode("utf-8", errors="replace").splitlines()
        return [(n + 1, line, m.group(1), m.group(2).strip())
                for n, line in enumerate(lines) for m in [INCLUDE_LINE.match(line)] if m]

    def check_includes(self):
        visible = {}
        fallback = self.fallback_roots()
        for top in sorted(self.layer_of_top):
            if not os.path.isdir(os.path.join(self.root, top)):
                continue
            here = self.layer_of_top[top]
            if here not in visible:
                visible[here] = self.visible_roots(here)
            for path in self.source_files(top):
                for number, line, kind, name in self.include_lines(path):
                    beside = [os.path.dirname(path)] if kind == '"' else []
                    target = self.find(beside + self.own_root(here, path) + visible[here], name)
                    if target is None:
                        target = self.find(fallback, name)
                    if target is None:
                        continue  # a system or third-party header
                    if not self.may_include(here, path, target):
                        self.fail(path, "%s (%s) includes %s (%s)" % (
                            line.strip(), self.layer_name(here), self.rel(target),
                            self.layer_name(self.layer(target))), number)
                    elif self.reaches(here, path, target):
                        self.fail(path, "%s includes %s: %s" % (line.strip(), self.rel(target),
                                                              self.reaches(here, path, target)), number)

    def check_top_folders(self):
        for d in sorted(os.listdir(self.root)):
            full = os.path.join(self.root, d)
            if not os.path.isdir(full) or skipped_folder(d) or d in OUTSIDE or d in self.layer_of_top:
                continue
            if any(self.include_lines(p) or p.endswith((".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp"))
                   for p in self.source_files(d)):
                self.fail(full, "the folder %s holds sources but belongs to no layer" % d)

    # -- the mirror of the tests ----------------------------------------------------------
    def check_test_mirror(self):
        tests = os.path.join(self.root, "tests")
        if not os.path.isdir(tests):
            return
        for name in self.subfolders(tests):
            if name != TEST_MIRROR_AGAIN:
                self.check_test_folder(os.path.join(tests, name), [name])
                continue
            again = os.path.join(tests, name)
            self.check_root_tests(again, None)
            for layer in self.subfolders(again):
                self.check_test_folder(os.path.join(again, layer), [layer])

    def check_sources_tested(self):
        """Every folder of a mirrored layer that holds compiled sources has its test folder."""
        tests = os.path.join(self.root, "tests")
        for mirror, top in sorted(TEST_MIRRORS.items()):
            for dirpath, dirnames, _ in os.walk(os.path.join(self.root, top)):
                dirnames[:] = sorted(d for d in dirnames if not skipped_folder(d))
                if not self.holds_compiled(dirpath):
                    continue
                rel = os.path.relpath(dirpath, os.path.join(self.root, top))
                folder = os.path.normpath(os.path.join(tests, mirror, rel))
                if not (os.path.isdir(folder) and any(files for _, _, files in os.walk(folder))):
                    self.fail(dirpath, "the source folder %s has no test folder (%s)" % (
                        self.rel(dirpath), self.rel(folder)))

    def check_test_folder(self, folder, parts):
        """A test folder at parts (its layer's test folder first) and everything under it."""
        if parts[-1] in TEST_FOLDERS_APART:
            return
        if parts[0] not in TEST_MIRRORS:
            self.fail(folder, "the test folder %s mirrors no layer" % self.rel(folder))
            return
        source = os.path.join(self.root, TEST_MIRRORS[parts[0]], *parts[1:])
        if not os.path.isdir(source):
            self.fail(folder, "the test folder %s names no source folder (%s)" % (
                self.rel(folder), self.rel(source)))
            return
        if len(parts) == 1:
            self.check_root_tests(folder, source)
        for name in self.subfolders(folder):
            self.check_test_folder(os.path.join(folder, name), parts + [name])

    def check_root_tests(self, folder, source):
        """Tests at the root of a test tree test the sources at the root of the layer (None: the
        tree mirrors no sources of its own)."""
        if self.holds_compiled(folder) and (source is None or not self.holds_compiled(source)):
            self.fail(folder, "the tests at the root of %s belong in the folder of the sources they test" %
                      self.rel(folder))

    # -- what the tests include --------------------------------------------------------------
    def test_files(self):
        """(file, layer its tests are about, engine folder or None) of every mirrored test."""
        tests = os.path.join(self.root, "tests")
        if not os.path.isdir(tests):
            return
        trees = [(tests, name) for name in self.subfolders(tests) if name != TEST_MIRROR_AGAIN]
        again = os.path.join(tests, TEST_MIRROR_AGAIN)
        if os.path.isdir(again):
            trees += [(again, name) for name in self.subfolders(again)]
        for parent, name in trees:
            if name not in TEST_MIRRORS:
                continue  # tooling, or a folder check_test_mirror names
            layer = self.layer_of_top[TEST_MIRRORS[name]]
            for dirpath, dirnames, filenames in os.walk(os.path.join(parent, name)):
                dirnames[:] = sorted(d for d in dirnames if not skipped_folder(d) and d not in TEST_FOLDERS_APART)
                parts = os.path.relpath(dirpath, parent).split(os.sep)
                folder = parts[1] if name == "engine" and len(parts) > 1 else None
                for f in sorted(filenames):
                    yield os.path.join(dirpath, f), layer, folder

    def check_test_includes(self):
        """What a test includes, and what the test headers it includes include in turn (a
        header of another folder's tests is judged as part of the including test)."""
        def roots_for(here):  # its own layer's folders first, then those below, nearest first
            ranked = sorted(self.roots, key=lambda r: here - r[1] if 0 <= r[1] <= here else len(LAYERS))
            return [folder for folder, _, _ in ranked]
        roots = {layer: roots_for(layer) for layer in range(len(LAYERS))}
        fallback = self.fallback_roots()
        pending = list(self.test_files())
        seen = set(pending)
        while pending:
            path, here, folder = pending.pop()
            for number, line, kind, name in self.include_lines(path):
                beside = [os.path.dirname(path)] if kind == '"' else []
                target = self.find(beside + roots[here], name) or self.find(fallback, name)
                if target is None:
                    continue
                there = self.layer(target)
                if there == OUTSIDE_LAYER and (target, here, folder) not in seen:
                    seen.add((target, here, folder))
                    pending.append((target, here, folder))
                why = None
                if there > here:
                    why = "a header of %s, above the layer its tests are about" % self.layer_name(there)
                elif 0 <= there < here and not self.is_public(target):
                    why = "a private header of %s" % self.layer_name(there)
                elif there == here == 0 and not self.below_in_engine(folder, target):
                    why = "a folder above %s in %s" % (folder, ENGINE_ORDER_NAME)
                if why:
                    self.fail(path, "%s includes %s: %s" % (line.strip(), self.rel(target), why), number)

    @staticmethod
    def subfolders(folder):
        """The folders inside one that hold files: git keeps no empty folder, a working copy may."""
        def holds_files(path):
            return any(files for _, _, files in os.walk(path))
        return [d for d in sorted(os.listdir(folder))
                if os.path.isdir(os.path.join(folder, d)) and not skipped_folder(d)
                and holds_files(os.path.join(folder, d))]

    @staticmethod
    def holds_compiled(folder):
        return any(f.endswith(COMPILED_SOURCE) and os.path.isfile(os.path.join(folder, f))
                   for f in os.listdir(folder))

    def fail(self, path, what, line=None):
        where = self.rel(path) + ("" if line is None else ":%d" % line)
        self.failures.append("%s: %s" % (where, what))

    def check(self):
        self.read_cmake()
        self.check_top_folders()
        self.check_cmake()
        self.check_engine_order()
        self.check_includes()
        self.check_test_mirror()
        self.check_test_includes()
        self.check_sources_tested()
        return self.failures


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print("usage: check_layers.py <tree>", file=sys.stderr)
        return 2
    failures = Tree(argv[1]).check()
    if failures:
        print("A layer reaches above itself, or a test lies outside the mirror:\n  " + "\n  ".join(failures))
        return 1
    print("layers: every include and link looks down, and the tests mirror the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
