"""Ctrl-C inside a library call: a command or a pass over a plot on a file
of tens of megabytes, sent SIGINT from a timer thread, ends with
KeyboardInterrupt soon after the signal, and a command leaves no output
(an existing destination as it was) and no temporary file beside it.

Each case runs in a child Python of its own, so that a signal that came
late could not reach pytest."""

import json
import os
import subprocess
import sys

import numpy as np
import pytest

from conftest import binary_raw

# The child times the call whole (the better of two runs), then makes it
# again with SIGINT sent a quarter of the way in, and prints what came of it.
CHILD = r"""
import json, os, signal, sys, threading, time
import tracemill

case, source, destination = sys.argv[1:4]
calls = {
    "convert": lambda: tracemill.convert(source, destination, ascii=True, overwrite=True),
    "export": lambda: tracemill.export(source, destination, "%g", " ", "", ["*"], overwrite=True),
    "sweeps": lambda: tracemill.open(source).plots[0].sweeps(),
    "cleaned count": lambda: tracemill.open(source).plots[0].n_cleaned,
}
call = calls[case]
whole = []
for _ in range(2):
    start = time.monotonic()
    call()
    whole.append(time.monotonic() - start)
if os.path.exists(destination):
    os.remove(destination)
if sys.argv[4] == "existing":
    with open(destination, "w") as f:
        f.write("the old bytes\n")
before = sorted(os.listdir(os.path.dirname(destination)))
timer = threading.Timer(min(whole) / 4, os.kill, (os.getpid(), signal.SIGINT))
start = time.monotonic()
timer.start()
try:
    call()
    what = "completed"
except KeyboardInterrupt:
    what = "interrupted"
except BaseException as e:
    what = type(e).__name__ + ": " + str(e)
took = time.monotonic() - start
timer.join()
left = open(destination).read() if os.path.exists(destination) else None
print(json.dumps({"what": what, "took": took, "whole": min(whole), "left": left,
                  "before": before,
                  "after": sorted(os.listdir(os.path.dirname(destination)))}))
"""


@pytest.fixture(scope="module")
def big_binary(tmp_path_factory):
    """A binary transient of 2 million points of 6 variables (96 MB)."""
    n = 2_000_000
    values = np.random.default_rng(3).standard_normal((n, 6))
    values[:, 0] = np.arange(n) * 1e-9
    path = tmp_path_factory.mktemp("big") / "big.raw"
    path.write_bytes(binary_raw(["time", "a", "b", "c", "d", "e"], values))
    return path


@pytest.fixture(scope="module")
def big_text(tmp_path_factory):
    """A text transient of 1.5 million points of 4 variables (40 MB), its x
    back at the start twice: three sweeps."""
    points = 1_500_000
    lines = [f"Title: t\nPlotname: Transient Analysis\nFlags: real\nNo. Variables: 4\n"
             f"No. Points: {points}\nVariables:\n 0 time time\n 1 a voltage\n"
             " 2 b voltage\n 3 c voltage\nValues:"]
    lines += [f"{i}\t{i % 500_000}e-9\n\t1.5e-3\n\t2.5e-3\n\t-3.5e-3" for i in range(points)]
    path = tmp_path_factory.mktemp("text") / "big.txt"
    path.write_bytes(("\n".join(lines) + "\n").encode())
    return path


@pytest.mark.parametrize("case,existing", [("convert", False), ("convert", True),
                                           ("export", False), ("export", True),
                                           ("sweeps", False), ("cleaned count", False)])
def test_ctrl_c_stops_a_long_library_call(big_binary, big_text, tmp_path, case, existing):
    source = big_binary if case in ("convert", "export") else big_text
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    destination = tmp_path / "out.txt"
    child = subprocess.run([sys.executable, "-c", CHILD, case, str(source), str(destination),
                            "existing" if existing else "fresh"],
                           cwd=tmp_path, env=env, capture_output=True, text=True, timeout=300)
    assert child.returncode == 0, child.stderr
    got = json.loads(child.stdout)
    assert got["what"] == "interrupted", got
    # It ends soon after the signal, a quarter of the way in, well before the
    # whole call would (the margin is for a loaded machine's scheduling).
    assert got["took"] < 0.75 * got["whole"], got
    assert got["left"] == ("the old bytes\n" if existing else None), got
    # Nothing new beside the destination but the work files every run leaves.
    new = set(got["after"]) - set(got["before"])
    assert all(name.startswith("tmp$x$y%z&_") for name in new), got
