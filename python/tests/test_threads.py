"""Reads of different files at once from threads, and Ctrl-C in a long read."""

import os
import signal
import subprocess
import sys
import threading
import time

import numpy as np
import pytest

import tracemill
from conftest import binary_raw, text_raw


def test_threads_read_files_at_once_and_one_file_in_turn(write):
    rng = np.random.default_rng(7)
    files = []
    for k in range(3):
        values = rng.standard_normal((200_000, 4))
        values[:, 0] = np.arange(len(values)) * 1e-9
        files.append((write(f"f{k}.raw", binary_raw(["time", "a", "b", "c"], values)), values))
    for k in range(2):  # text points: lines cut by the reader's buffer
        values = np.round(rng.standard_normal((150_000, 4)), 9)
        values[:, 0] = np.arange(len(values)) * 1e-9
        files.append((write(f"t{k}.raw", text_raw(["time", "a", "b", "c"], values.tolist())),
                      values))
    shared = tracemill.open(files[0][0])
    results, errors = {}, []

    def read(key, path):
        try:
            if path is None:
                plot = shared.plots[0]  # one file from several threads
            else:
                plot = tracemill.open(path).plots[0]
            results[key] = [np.concatenate([b["b"] for b in plot.iter_blocks(["b"], 30_000)])
                            for _ in range(3)]
        except Exception as e:  # noqa: BLE001 - the test reports it
            errors.append(e)

    threads = [threading.Thread(target=read, args=(k, p)) for k, (p, _) in enumerate(files)]
    threads += [threading.Thread(target=read, args=(f"s{k}", None)) for k in range(2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors
    for key, got in results.items():
        want = files[0 if isinstance(key, str) else key][1][:, 2]
        for g in got:
            np.testing.assert_array_equal(g, want)


CHILD = """
import sys, time, tracemill
plot = tracemill.open(sys.argv[1]).plots[0]
whole = []
for _ in range(2):
    start = time.monotonic()
    plot.read(None)
    whole.append(time.monotonic() - start)
print("reading", min(whole), flush=True)
start = time.monotonic()
try:
    plot.read(None)
    print("completed", time.monotonic() - start, flush=True)
except KeyboardInterrupt:
    print("interrupted", time.monotonic() - start, flush=True)
"""


@pytest.fixture(scope="module")
def long_text(tmp_path_factory):
    """A text file of a million and a half points: a read takes a good part
    of a second."""
    points = 1_500_000
    lines = [f"Title: t\nPlotname: Transient Analysis\nFlags: real\nNo. Variables: 4\n"
             f"No. Points: {points}\nVariables:\n 0 time time\n 1 a voltage\n"
             " 2 b voltage\n 3 c voltage\nValues:"]
    lines += [f"{i}\t{i}e-9\n\t1.5e-3\n\t2.5e-3\n\t-3.5e-3" for i in range(points)]
    path = tmp_path_factory.mktemp("long") / "long.raw"
    path.write_bytes(("\n".join(lines) + "\n").encode())
    return path


def test_python_runs_while_a_thread_reads(long_text):
    plot = tracemill.open(long_text).plots[0]
    start = time.perf_counter()
    plot.read(None)
    whole = time.perf_counter() - start
    done = threading.Event()

    def read():
        plot.read(None)
        done.set()

    thread = threading.Thread(target=read)
    # The longest this thread waits for its turn while the other one reads.
    last, longest = time.perf_counter(), 0.0
    thread.start()
    while not done.is_set():
        now = time.perf_counter()
        last, longest = now, max(longest, now - last)
    thread.join()
    assert longest < whole / 2, (longest, whole)


def test_ctrl_c_ends_a_long_read_with_keyboard_interrupt(long_text):
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    child = subprocess.Popen([sys.executable, "-c", CHILD, str(long_text)],
                             stdout=subprocess.PIPE, text=True, env=env)
    what, whole = child.stdout.readline().split()
    time.sleep(float(whole) / 4)
    child.send_signal(signal.SIGINT)
    out, _ = child.communicate(timeout=60)
    assert child.returncode == 0
    what, seconds = out.split()
    # The read ends soon after the signal, well before a whole read would.
    assert what == "interrupted", out
    assert float(seconds) < 0.6 * float(whole), (out, whole)
