#!/usr/bin/python3
"""The scripts' builds follow CMAKE_BUILD_PARALLEL_LEVEL: each script runs in a copy of the
scripts folder with a cmake stand-in that notes its arguments and fails every build (so the
script stops there), and no build may be given another number of jobs than the one asked for."""

import os
import shutil
import subprocess
import tempfile
import unittest

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts")

STAND_IN = """#!/bin/sh
printf '%s\\n' "$*" >> "$CMAKE_CALLS"
case " $* " in *" --build "*) exit 1 ;; esac
exit 0
"""

# Each script and its arguments; the rest of the environment keeps it from starting anything.
RUNS = [
    ["bench"],
    ["bench", "shell"],
    ["run"],
    ["fuzz", "1"],
    ["test", "native"],
]


class BuildJobsTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="kavlo-jobs-")
        shutil.copytree(SCRIPTS, os.path.join(self.root, "scripts"))
        setup = os.path.join(self.root, "scripts", "setup")
        with open(setup, "w") as out:
            out.write("#!/bin/sh\nexit 0\n")  # nothing to install
        self.bin = os.path.join(self.root, "bin")
        os.mkdir(self.bin)
        for name in ("cmake", "ctest"):
            path = os.path.join(self.bin, name)
            with open(path, "w") as out:
                out.write(STAND_IN)
            os.chmod(path, 0o755)

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def builds(self, args, level):
        calls = os.path.join(self.root, "calls")
        open(calls, "w").close()
        env = dict(os.environ, PATH=self.bin + os.pathsep + os.environ["PATH"], CMAKE_CALLS=calls,
                   DISPLAY="elsewhere:0", KAVLO_FUZZ_SECONDS="0")
        env.pop("CMAKE_BUILD_PARALLEL_LEVEL", None)
        if level is not None:
            env["CMAKE_BUILD_PARALLEL_LEVEL"] = level
        subprocess.run([os.path.join(self.root, "scripts", args[0])] + args[1:], env=env, cwd=self.root,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        with open(calls) as recorded:
            return [line.split() for line in recorded if " --build " in " " + line]

    def test_builds_take_the_level_asked_for(self):
        for args in RUNS:
            with self.subTest(script=" ".join(args)):
                builds = self.builds(args, "3")
                self.assertTrue(builds, "the script built nothing")
                for words in builds:
                    for i, word in enumerate(words):
                        if word in ("-j", "--parallel"):
                            self.assertEqual(words[i + 1:i + 2], ["3"], " ".join(words))
                        self.assertFalse(word.startswith("-j") and word != "-j", " ".join(words))


if __name__ == "__main__":
    unittest.main()
