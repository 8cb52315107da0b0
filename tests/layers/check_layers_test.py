#!/usr/bin/python3
"""The layer check on a small tree of its own: it passes on the clean tree and fails on each
kind of upward reach, each test placed outside the mirror of the layers and each source folder
left without tests, planted into a copy of it."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake", "check_layers.py")

# A tree shaped like ours: every layer with a CMake file, an include folder and sources; a
# header name (panel.h) that exists both in the engine and in the shell; the engine's folders in
# their declared order, two of them on one rung, each with its own headers found from its root
# and its door in its include/ (the naturals' read by the script language and its tests); the
# calculator's public headers in a folder of their own.
CLEAN = {
    "CMakeLists.txt": "add_subdirectory(src)\nadd_subdirectory(kscript)\n",
    "cmake/Options.cmake": "add_library(kavlo_options INTERFACE)\n",
    "src/CMakeLists.txt": "set(KAVLO_ENGINE_ORDER\n  nat  # limbs\n  \"arith expr\"\n  matrix\n)\n"
                          "foreach(folder IN LISTS KAVLO_ENGINE_ORDER)\n"
                          "  add_library(kavlo_${folder}_layer STATIC a.cpp)\n"
                          "  target_include_directories(kavlo_${folder}_layer PUBLIC ${PROJECT_SOURCE_DIR}/include\n"
                          "    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${folder})  # the folder's own headers\n"
                          "  target_link_libraries(kavlo_${folder}_layer PUBLIC kavlo_options)\n"
                          "endforeach()\n"
                          "add_library(kavlo_engine INTERFACE)\n"
                          "target_include_directories(kavlo_nat_layer PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/nat/include)\n"
                          "target_include_directories(kavlo_arith_layer PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/arith/include)\n"
                          "target_include_directories(kavlo_expr_layer PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/expr/include)\n",
    "src/nat/limbs.cpp": '#include "BigNumber.h"\n#include "limbs.h"\n#include "nat/digits.h"\n#include <vector>\n',
    "src/nat/limbs.h": "#pragma once\n",
    "src/nat/include/nat/digits.h": "#pragma once\n#include <string>\n",
    "src/arith/sums.cpp": '#include "expr/eval.h"\n#include "carry.h"\n',
    "src/arith/carry.h": "#pragma once\n",
    "src/expr/include/expr/eval.h": '#pragma once\n#include "arith/sums.h"\n',
    "src/arith/include/arith/sums.h": "#pragma once\n",
    "src/matrix/exact.h": '#pragma once\n#include "expr/eval.h"\n',
    "include/BigNumber.h": "#pragma once\n#include <string>\n",
    "include/panel.h": "#pragma once\n",
    "kscript/CMakeLists.txt": "add_library(kscript STATIC vm.cpp)\n"
                              "target_include_directories(kscript PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include\n"
                              "  PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})\n"
                              "target_link_libraries(kscript PUBLIC kavlo_engine kavlo_options)\n",
    "kscript/include/kscript.h": "#pragma once\n",
    "kscript/vm/vm.cpp": '#include "kscript.h"\n#include "BigNumber.h"\n#include "vm/vm.h"\n#include "nat/digits.h"\n',
    "kscript/vm/vm.h": "#pragma once\n",
    "kscript/chunk.cpp": '#include "kscript.h"\n',
    "calculator/CMakeLists.txt": "add_library(kavlo_calculator STATIC c.cpp)\n"
                                 "target_include_directories(kavlo_calculator PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include\n"
                                 "  PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})\n"
                                 "target_link_libraries(kavlo_calculator PUBLIC kscript kavlo_engine dl)\n",
    "calculator/include/Calculator.h": "#pragma once\n#include \"kscript.h\"\n#include \"entry/line.h\"\n",
    "calculator/include/entry/line.h": "#pragma once\n",
    "calculator/entry/entry.cpp": '#include "Calculator.h"\n#include "panel.h"\n#include "entry/entry.h"\n',
    "calculator/entry/entry.h": "#pragma once\n",
    "shell/CMakeLists.txt": "add_library(kavlo_shell STATIC app/app.cpp)\n"
                            "target_include_directories(kavlo_shell PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/app)\n"
                            "target_link_libraries(kavlo_shell PUBLIC kavlo_calculator webwin comctl32)\n",
    "shell/app/app.cpp": '#include "panel.h"\n#include "webwin.h"\n#include "Calculator.h"\n#include <windows.h>\n',
    "shell/app/panel.h": "#pragma once\n",
    "shell/resource/resource.rc": '#include "resource.h"\n',
    "shell/resource/resource.h": "#pragma once\n",
    "shell/resource/icon.ico": b"\0\0\1\0#include \"Calculator.h\"\n",
    "webwin/CMakeLists.txt": "add_library(webwin_portable STATIC portable/rules.cpp)\n"
                             "target_include_directories(webwin_portable PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})\n"
                             "add_library(webwin STATIC http/request.cpp)\n"
                             "target_include_directories(webwin PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})\n"
                             "target_link_libraries(webwin PUBLIC webwin_portable civetweb::civetweb kavlo_options)\n",
    "webwin/webwin.h": "#pragma once\n",
    "webwin/http/request.h": "#pragma once\n",
    "webwin/http/request.cpp": '#include "http/request.h"\n#include "webwin.h"\n#include "civetweb.h"\n',
    "webwin/portable/rules.cpp": '#include "http/request.h"\n',
    # the bridge's own tests, and fuzz targets named in a loop (as the tree's are)
    "webwin/tests/CMakeLists.txt": "add_executable(webwin_tests unit/request_test.cpp)\n"
                                   "target_include_directories(webwin_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..)\n"
                                   "target_link_libraries(webwin_tests PRIVATE webwin ${WEBWIN_TEST_MAIN})\n",
    "webwin/tests/unit/request_test.cpp": '#include "http/request.h"\n#include "fixture.h"\n',
    "webwin/tests/unit/fixture.h": "#pragma once\n",
    "webwin/tests/fuzz/CMakeLists.txt": "foreach(name rules_fuzz)\n  add_executable(${name} ${name}.cpp)\n"
                                        "  target_link_libraries(${name} PRIVATE webwin_portable)\nendforeach()\n",
    "tests/CMakeLists.txt": "add_executable(all_tests t.cpp)\n"
                            "target_include_directories(all_tests PRIVATE ${PROJECT_SOURCE_DIR}/src)\n"
                            "target_link_libraries(all_tests PRIVATE kavlo_shell webwin_portable)\n",
    "tests/t.cpp": '#include "nat/limbs.h"\n#include "app.h"\n#include "http/request.h"\n',
    "tests/fuzz/CMakeLists.txt": "foreach(name limbs_fuzz)\n  add_executable(${name} ${name}.cpp)\n"
                                 "  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/kscript)\n"
                                 "endforeach()\n",
    "third_party/civetweb/include/civetweb.h": "#pragma once\n",
    # the tests mirror the layers' folders, the oracle tests once more inside their folder; the
    # helpers at a test root, a root test where the layer's root holds sources, tooling apart
    "tests/engine/nat/limbs_test.cpp": '#include "nat/limbs.h"\n',
    "tests/engine/arith/sums_test.cpp": '#include "arith/sums.h"\n',
    "tests/engine/matrix/exact_test.cpp": '#include "matrix/exact.h"\n#include "expr/eval.h"\n#include "BigNumber.h"\n',
    "tests/calculator/entry/line_test.cpp": '#include "Calculator.h"\n#include "entry/entry.h"\n#include "BigNumber.h"\n',
    "tests/kscript/chunk_test.cpp": '#include "kscript.h"\n',
    "tests/kscript/vm/vm_test.cpp": '#include "vm/vm.h"\n#include "nat/digits.h"\n',
    "tests/calculator/entry_support.h": "#pragma once\n",
    "tests/calculator/entry/entry_test.cpp": '#include "entry_support.h"\n',
    "tests/shell/app/app_test.cpp": '#include "app.h"\n',
    "tests/shell/app/latex_host/host.cpp": "int main() { return 0; }\n",
    "tests/shell/main/window_test.cpp": "int w;\n",
    "tests/oracle/oracle_support.h": "#pragma once\n",
    "tests/oracle/engine/nat/limbs_oracle_test.cpp": '#include "oracle/oracle_support.h"\n',
    "tests/oracle/calculator/entry/lines_oracle_test.cpp": '#include "oracle/oracle_support.h"\n',
    "tests/main/test_main.cpp": "int main() { return 0; }\n",
    "tests/layers/check_layers_test.py": "",
}

# Each plant: what it adds or replaces, and a text the failure names.
PLANTS = [
    # a header name in two layers: the old check saw "panel.h" below and passed
    ("upward path beside a same-named lower header",
     {"calculator/entry/up.cpp": '#include "../../shell/app/panel.h"\n'}, "shell/app/panel.h"),
    ("upward folder path", {"calculator/entry/up.cpp": '#include "app/panel.h"\n'}, "shell/app/panel.h"),
    ("upward header found only in a higher include folder",
     {"kscript/vm/up.cpp": '#include "Calculator.h"\n'}, "calculator/include/Calculator.h"),
    # extensions the old check never read
    ("inline file", {"kscript/vm/table.inl": '#include "Calculator.h"\n'}, "kscript/vm/table.inl"),
    ("cc file", {"src/nat/extra.cc": '#  include <Calculator.h>\n'}, "src/nat/extra.cc"),
    ("hh file", {"calculator/entry/view.hh": '#include "panel.h"\n#include "app.cpp"\n'},
     "calculator/entry/view.hh"),
    ("cxx file", {"include/more.cxx": '#include "kscript.h"\n'}, "include/more.cxx"),
    ("file without extension", {"src/nat/table": '#include "entry/entry.h"\n'}, "src/nat/table"),
    # the bridge stands apart
    ("bridge includes an engine header", {"webwin/http/engine.cpp": '#include "BigNumber.h"\n'},
     "include/BigNumber.h"),
    ("bridge includes the shell by path", {"webwin/http/up.cpp": '#include "../../shell/app/panel.h"\n'},
     "shell/app/panel.h"),
    ("shell includes a private bridge header", {"shell/app/bridge.cpp": '#include "http/request.h"\n'},
     "webwin/http/request.h"),
    ("engine includes the bridge's public header", {"src/nat/web.cpp": '#include "webwin.h"\n'},
     "webwin/webwin.h"),
    ("a layer includes a test header", {"calculator/entry/t.cpp": '#include "../../tests/t.cpp"\n'},
     "tests/t.cpp"),
    ("bridge includes a header of its own tests", {"webwin/http/fix.cpp": '#include "../tests/unit/fixture.h"\n'},
     "webwin/tests/unit/fixture.h"),
    ("bridge's test includes the tree's tests", {"webwin/tests/unit/up.cpp": '#include "../../../tests/t.cpp"\n'},
     "tests/t.cpp"),
    ("bridge's test includes an engine header", {"webwin/tests/unit/engine_test.cpp": '#include "BigNumber.h"\n'},
     "include/BigNumber.h"),
    # the engine's folders in their order
    ("engine folder includes a folder above it", {"src/nat/up.cpp": '#include "matrix/exact.h"\n'},
     "a folder above nat in KAVLO_ENGINE_ORDER"),
    ("engine header includes a folder above it", {"src/nat/up.h": '#include "arith/sums.h"\n'},
     "src/nat/up.h:1"),
    ("engine folder reaches above by path", {"src/arith/up.cpp": '#include "../matrix/exact.h"\n'},
     "a folder above arith"),
    ("engine folder includes a private header of another by its path",
     {"src/arith/peek.cpp": '#include "nat/limbs.h"\n'}, "a private header of the folder nat"),
    ("engine folder includes a private header of another by its name",
     {"src/matrix/peek.cpp": '#include "carry.h"\n'}, "a private header of the folder arith"),
    ("engine folder without a place in the order", {"src/value/ratio.cpp": '#include "nat/digits.h"\n',
                                                     "tests/engine/value/ratio_test.cpp": "int t;\n"},
     "src/value has no place in KAVLO_ENGINE_ORDER"),
    # private headers
    ("shell includes a private header of the calculator", {"shell/app/entry.cpp": '#include "entry/entry.h"\n'},
     "a private header of calculator"),
    ("script language includes a header of an engine folder", {"kscript/vm/limbs.cpp": '#include "nat/limbs.h"\n'},
     "a private header of src/include"),
    ("script language includes the include folder of an engine folder that keeps it private",
     {"src/CMakeLists.txt": CLEAN["src/CMakeLists.txt"].replace("kavlo_nat_layer PUBLIC", "kavlo_nat_layer PRIVATE"),
      "tests/kscript/vm/vm_test.cpp": '#include "vm/vm.h"\n'},
     "kscript/vm/vm.cpp:4"),
    ("public header of an engine folder includes a private one",
     {"src/nat/include/nat/digits.h": '#pragma once\n#include "nat/limbs.h"\n'}, "a private header from a public one"),
    ("public header includes a private one",
     {"calculator/include/entry/line.h": '#pragma once\n#include "entry/entry.h"\n'},
     "a private header from a public one"),
    # what the tests include
    ("a test of an engine folder includes a folder above it",
     {"tests/engine/nat/up_test.cpp": '#include "arith/sums.h"\n'}, "a folder above nat in KAVLO_ENGINE_ORDER"),
    ("an oracle test of an engine folder includes a folder above it",
     {"tests/oracle/engine/nat/up_oracle_test.cpp": '#include "matrix/exact.h"\n'}, "a folder above nat"),
    ("a test of a higher layer includes an engine folder's header",
     {"tests/calculator/entry/limbs_test.cpp": '#include "nat/limbs.h"\n'}, "a private header of src/include"),
    ("a test of a higher layer includes a test header that reads an engine folder's header",
     {"tests/engine/nat/limbs_support.h": '#pragma once\n#include "nat/limbs.h"\n',
      "tests/calculator/entry/sums_test.cpp": '#include "../../engine/nat/limbs_support.h"\n'},
     "tests/engine/nat/limbs_support.h:2"),
    ("a test of the script language includes a private header of an engine folder with public ones",
     {"tests/kscript/vm/limbs_test.cpp": '#include "nat/limbs.h"\n'}, "a private header of src/include"),
    ("a test of the shell includes a private header of the calculator",
     {"tests/shell/app/entry_test.cpp": '#include "entry/entry.h"\n'}, "a private header of calculator"),
    ("a test of the engine includes the calculator",
     {"tests/engine/nat/calc_test.cpp": '#include "Calculator.h"\n'}, "above the layer its tests are about"),
    # the CMake lines
    ("upward link", {"calculator/CMakeLists.txt": CLEAN["calculator/CMakeLists.txt"] +
                     "target_link_libraries(kavlo_calculator PRIVATE kavlo_shell)\n"}, "links kavlo_shell"),
    ("engine links the script language", {"src/CMakeLists.txt": CLEAN["src/CMakeLists.txt"] +
                                          "target_link_libraries(kavlo_engine PRIVATE\n  kscript)\n"},
     "links kscript"),
    ("bridge links ours", {"webwin/CMakeLists.txt": CLEAN["webwin/CMakeLists.txt"] +
                           "target_link_libraries(webwin_portable PUBLIC kavlo_engine)\n"}, "links kavlo_engine"),
    ("bridge's tests link ours", {"webwin/tests/CMakeLists.txt": CLEAN["webwin/tests/CMakeLists.txt"] +
                                  "target_link_libraries(webwin_tests PRIVATE kavlo_calculator)\n"},
     "links kavlo_calculator"),
    ("shell links the bridge's private library",
     {"shell/CMakeLists.txt": CLEAN["shell/CMakeLists.txt"] +
      "target_link_libraries(kavlo_shell PUBLIC webwin_portable)\n"}, "links webwin_portable"),
    ("upward include folder", {"kscript/CMakeLists.txt": CLEAN["kscript/CMakeLists.txt"] +
                               "target_include_directories(kscript PRIVATE ${PROJECT_SOURCE_DIR}/calculator)\n"},
     "adds the include folder calculator"),
    ("shell adds a private bridge folder",
     {"shell/CMakeLists.txt": CLEAN["shell/CMakeLists.txt"] +
      "target_include_directories(kavlo_shell PRIVATE ../webwin/http)\n"}, "adds the include folder webwin/http"),
    # a top folder nobody placed
    ("unplaced top folder", {"plugins/p.cpp": "int p;\n"}, "belongs to no layer"),
    # tests outside the mirror
    ("test folder named for no source folder", {"tests/calculator/parser/parser_test.cpp": "int t;\n"},
     "tests/calculator/parser names no source folder"),
    ("test folder deeper than the sources", {"tests/engine/nat/small/small_test.cpp": "int t;\n"},
     "tests/engine/nat/small names no source folder"),
    ("oracle test folder named for no source folder",
     {"tests/oracle/engine/numbers/numbers_oracle_test.cpp": "int t;\n"}, "tests/oracle/engine/numbers names"),
    ("test folder of no layer", {"tests/shelltools/listing_test.cpp": "int t;\n"},
     "tests/shelltools mirrors no layer"),
    ("oracle test folder of no layer", {"tests/oracle/tools/listing_oracle_test.cpp": "int t;\n"},
     "tests/oracle/tools mirrors no layer"),
    ("flat test at a layer's test root", {"tests/calculator/flat_test.cpp": "int t;\n"},
     "the tests at the root of tests/calculator"),
    ("flat test at the engine's test root", {"tests/engine/flat_test.cpp": "int t;\n"},
     "the tests at the root of tests/engine"),
    ("flat oracle test", {"tests/oracle/flat_oracle_test.cpp": "int t;\n"}, "the tests at the root of tests/oracle"),
    # sources without tests (a folder of headers alone, as kscript/include, needs none)
    ("source folder without a test folder", {"calculator/settings/settings.cpp": "int s;\n"},
     "calculator/settings has no test folder (tests/calculator/settings)"),
    ("deeper source folder without a test folder", {"shell/app/window/paint.cpp": "int p;\n"},
     "shell/app/window has no test folder (tests/shell/app/window)"),
    ("engine folder whose tests are only oracles", {"src/expr/eval.cpp": "int r;\n",
                                                    "tests/oracle/engine/expr/eval_oracle_test.cpp": "int t;\n"},
     "src/expr has no test folder (tests/engine/expr)"),
]


def write_tree(root, files):
    for name, text in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(text if isinstance(text, bytes) else text.encode())


def run_checker(root):
    return subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)


class LayerCheckTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            result = run_checker(root)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_each_planted_violation_fails(self):
        for title, files, named in PLANTS:
            with self.subTest(title), tempfile.TemporaryDirectory() as root:
                write_tree(root, {**CLEAN, **files})
                result = run_checker(root)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(named, result.stdout)
                # the plant is the only failure: the check names what is wrong, nothing else
                self.assertEqual(result.stdout.count("\n  "), 1, result.stdout)

    def test_usage_is_refused(self):
        self.assertEqual(run_checker("/nonexistent/tree").returncode, 2)


if __name__ == "__main__":
    unittest.main()
