"""The browser stand-in of the tests under wine (browser_standin.cpp), as the tests see it: the
paths of a wine prefix, the stand-in's log of its starts, the pages of the chromiums it started
and their end."""
import json
import os
import signal
import time

from devtools import DevToolsPage


def windows_path(linux_path):
    return "Z:" + linux_path.replace("/", "\\")


def linux_path(prefix, windows):
    """A path of a wine prefix's drives as this machine sees it."""
    if windows[:3].upper() == "C:\\":
        return os.path.join(prefix, "drive_c", *windows[3:].split("\\"))
    if windows[:3].upper() == "Z:\\":
        return "/" + windows[3:].replace("\\", "/")
    raise ValueError(windows)


def records(executable, count=1, seconds=30):
    """The log lines of the stand-in at `executable` (a path of this machine) once it has written
    `count`; None when it wrote fewer in time."""
    log = executable + ".log"
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if os.path.exists(log):
            with open(log, encoding="utf-8") as f:
                lines = [json.loads(line) for line in f if line.strip()]
            if len(lines) >= count:
                return lines
        time.sleep(0.1)
    return None


def page_of(record, address, seconds=60):
    """The page on `address` of the chromium that a stand-in's start (`record`) began."""
    active = os.path.join(record["chromium"], "DevToolsActivePort")
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and not os.path.exists(active):
        time.sleep(0.1)
    with open(active) as f:
        port = int(f.read().split()[0])
    return DevToolsPage(port, address, seconds=seconds)


def end_chromiums(root):
    """The Linux chromiums that stand-ins started in folders under `root`."""
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                line = f.read().decode(errors="replace")
            if f"--user-data-dir={root}/" in line:
                os.kill(int(pid), signal.SIGKILL)
        except OSError:
            pass
