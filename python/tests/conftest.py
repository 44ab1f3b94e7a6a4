"""Shared fixtures: where the repository's files are, hand-made raw files."""

import os
import pathlib
import shutil
import subprocess
import sys

import pytest

sys.path.insert(0, os.path.dirname(__file__))

REPO = pathlib.Path(__file__).resolve().parents[2]
EXAMPLES = REPO / "examples"
NGSPICE = REPO / "tests" / "fixtures" / "ngspice"


def text_raw(variables, rows, plot="Transient Analysis", flags="real", declared=None):
    """The bytes of an ASCII raw file of `variables` (names; the first the x
    axis) and `rows` (one list of numbers per point)."""
    lines = ["Title: hand-made", "Date: today", f"Plotname: {plot}", f"Flags: {flags}",
             f"No. Variables: {len(variables)}",
             f"No. Points: {len(rows) if declared is None else declared}", "Variables:"]
    kind = "time" if plot.startswith("Transient") else "voltage"
    for k, name in enumerate(variables):
        lines.append(f"\t{k}\t{name}\t{kind if k == 0 else 'voltage'}")
    lines.append("Values:")
    for i, row in enumerate(rows):
        lines.append(f" {i}\t{row[0]!r}")
        lines.extend(f"\t{v!r}" for v in row[1:])
    return ("\n".join(lines) + "\n").encode()


@pytest.fixture
def write(tmp_path):
    """write(name, bytes) -> the path of a new file of those bytes."""
    def make(name, data):
        path = tmp_path / name
        path.write_bytes(data)
        return path
    return make


@pytest.fixture
def tool():
    """The tracemill program beside the build, or skip."""
    path = os.environ.get("TRACEMILL_BIN")
    if not path or not os.path.exists(path):
        pytest.skip("TRACEMILL_BIN does not name the program")
    return os.path.abspath(path)


@pytest.fixture
def ngspice(tmp_path):
    """run(netlist, ascii) -> the path of the raw file ngspice writes, or skip."""
    if shutil.which("ngspice") is None:
        pytest.skip("ngspice not installed")

    def run(netlist, ascii=False):
        out = tmp_path / (netlist.stem + ("_ascii" if ascii else "_binary") + ".raw")
        env = dict(os.environ)
        if ascii:
            env["SPICE_ASCIIRAWFILE"] = "1"
        subprocess.run(["ngspice", "-b", "-r", str(out), str(netlist)], cwd=tmp_path, env=env,
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return out
    return run


def binary_raw(variables, values, plot="Transient Analysis", flags="real", declared=None):
    """The bytes of a binary raw file of `variables` and `values` (an array of
    one row per point: float64, or complex128 with flags "complex")."""
    kind = "time" if plot.startswith("Transient") else "voltage"
    lines = ["Title: hand-made", "Date: today", f"Plotname: {plot}", f"Flags: {flags}",
             f"No. Variables: {len(variables)}",
             f"No. Points: {len(values) if declared is None else declared}", "Variables:"]
    for k, name in enumerate(variables):
        lines.append(f"\t{k}\t{name}\t{kind if k == 0 else 'voltage'}")
    lines.append("Binary:")
    return ("\n".join(lines) + "\n").encode() + values.astype("<c16" if "complex" in flags
                                                              else "<f8").tobytes()
