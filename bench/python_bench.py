"""Speed and memory of the Python module against numpy's own read of a binary
raw file (run by bench/python_run):

    python_bench.py FILE RUNS

FILE is a binary real raw file whose values are all doubles. Each run below is
made RUNS times, the runs of all kinds in turn (warm cache, paired), each in a
fresh interpreter; the table shows the best wall time and the highest peak
resident memory of each kind:

  numpy-read       numpy.fromfile of the data section as a structured array
  numpy-one        the same and a copy of one field: the floor of reading one
                   variable
  numpy-all        the same and a copy of every field, one array each
  tracemill-one    plot[name] of that variable
  tracemill-all    plot.read(None), one array per variable
  tracemill-blocks plot.iter_blocks([name], points=1_000_000), each block summed
  file-read        the file read in blocks of 1 MiB into one buffer, nothing
                   kept: what reading the whole file takes at least
  fresh-arrays     one new array per variable, as long as the plot, filled
                   with ones: what the memory of all variables' arrays takes
                   at least (the system's supply of fresh pages)
  python-baseline  an interpreter that has imported numpy and tracemill

File-read and fresh-arrays together are the floor of any reading of all
variables into arrays of their own; the one-variable read, which fills a
ninth of that memory, lies near file-read alone.
"""

import os
import subprocess
import sys
import time

CHILD = r"""
import resource, sys, time
import numpy as np
import tracemill
kind, path = sys.argv[1], sys.argv[2]
with tracemill.open(path) as f:
    plot = f.plots[0]
    names = [v.name for v in plot.variables]
    name = names[2]
    data = open(path, "rb").read(1 << 20)
    offset = data.index(b"Binary:\n") + 8
    point = np.dtype([(n, "<f8") for n in names])
    count = plot.n_points
    start = time.perf_counter()
    if kind == "numpy-read":
        np.fromfile(path, dtype=point, offset=offset)
    elif kind == "numpy-one":
        np.fromfile(path, dtype=point, offset=offset)[name].copy()
    elif kind == "numpy-all":
        table = np.fromfile(path, dtype=point, offset=offset)
        [table[n].copy() for n in names]
    elif kind == "tracemill-one":
        plot[name]
    elif kind == "tracemill-all":
        plot.read(None)
    elif kind == "tracemill-blocks":
        sum(float(b[name].sum()) for b in plot.iter_blocks([name], points=1_000_000))
    elif kind == "file-read":
        block = bytearray(1 << 20)
        with open(path, "rb", buffering=0) as raw:
            while raw.readinto(block):
                pass
    elif kind == "fresh-arrays":
        for column in [np.empty(count) for n in names]:
            column.fill(1.0)
    wall = time.perf_counter() - start
print(wall, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss)
"""

KINDS = ["numpy-read", "numpy-one", "tracemill-one", "numpy-all", "tracemill-all", "tracemill-blocks",
         "file-read", "fresh-arrays", "python-baseline"]


def main():
    path, runs = sys.argv[1], int(sys.argv[2])
    size = os.path.getsize(path)
    wall, rss = {}, {}
    for _ in range(runs):
        for kind in KINDS:
            out = subprocess.run([sys.executable, "-c", CHILD, kind, path], check=True,
                                 capture_output=True, text=True).stdout.split()
            w, r = float(out[0]), int(out[1]) / 1024
            wall[kind] = min(wall.get(kind, w), w)
            rss[kind] = max(rss.get(kind, r), r)
    print(f"{'run':<22} {'input MB':>9} {'wall s':>8} {'MB/s':>9} {'RSS MiB':>8}")
    for kind in KINDS[:-1]:
        mbs = size / 1e6 / wall[kind]
        print(f"{kind:<22} {size / 1e6:9.1f} {wall[kind]:8.3f} {mbs:9.1f} {rss[kind]:8.1f}")
    print(f"{KINDS[-1]:<22} {'-':>9} {'-':>8} {'-':>9} {rss[KINDS[-1]]:8.1f}")

    def ratio(text, value):
        print(f"{text:<58} {value:6.2f} x")
    ratio("one variable / numpy's read of it (target 1.5):",
          wall["tracemill-one"] / wall["numpy-one"])
    ratio("all variables / one variable (target 1.5):",
          wall["tracemill-all"] / wall["tracemill-one"])
    ratio("all variables / numpy's read of them, one array each:",
          wall["tracemill-all"] / wall["numpy-all"])
    ratio("all variables / numpy's structured array alone:",
          wall["tracemill-all"] / wall["numpy-read"])
    ratio("one variable / the file's read alone:",
          wall["tracemill-one"] / wall["file-read"])
    ratio("all variables / the file's read and fresh arrays filled:",
          wall["tracemill-all"] / (wall["file-read"] + wall["fresh-arrays"]))
    print(f"{'iter_blocks peak memory, MiB (target 100):':<58} {rss['tracemill-blocks']:6.1f}")
    print(f"{'  of which the interpreter with numpy and tracemill:':<58} "
          f"{rss['python-baseline']:6.1f}")


if __name__ == "__main__":
    main()
