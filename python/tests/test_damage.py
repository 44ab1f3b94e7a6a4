"""Files cut short or run on, refusals and warnings, as the program gives them."""

import re
import subprocess
import warnings

import numpy as np
import pytest

import tracemill
from conftest import NGSPICE, text_raw
from rawbytes import decode, decode_file


def run_info(tool, path, cwd):
    """The exit code and the whole output (both streams) of `tracemill -i path`."""
    done = subprocess.run([tool, "-i", str(path)], cwd=cwd, capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def test_a_binary_file_cut_short_warns_at_open(write, tool, tmp_path):
    data = (NGSPICE / "tran_binary.raw").read_bytes()
    marker = data.index(b"Binary:\n") + len(b"Binary:\n")
    cut = write("cut.raw", data[:marker + 30 * 4 * 8 + 13])  # into its 31st point
    with pytest.warns(tracemill.RawFileWarning) as caught:
        f = tracemill.open(cut)
    text = str(caught[0].message)
    assert "the data section holds 30 points; the header declares 77" in text
    code, output = run_info(tool, cut, tmp_path)
    assert code == 0 and text.split(": ", 1)[1] in output
    with f, warnings.catch_warnings():
        warnings.simplefilter("error")  # said once
        plot = f.plots[0]
        assert (plot.n_points, plot.n_declared) == (30, 77)
        want = decode(data, whole_tail=False)[0]
        for v in plot.variables:
            np.testing.assert_array_equal(plot[v.index], want.column(v.index)[:30])


def test_a_text_file_cut_short_warns_at_its_first_read(write):
    data = (NGSPICE / "tran_ascii.raw").read_bytes()
    at = re.search(rb"\n *40\t", data).start()  # a line into point 40
    cut = write("cut.raw", data[:data.index(b"\n", at + 1) + 1])
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        f = tracemill.open(cut)  # its size tells nothing
    with f:
        plot = f.plots[0]
        with pytest.warns(tracemill.RawFileWarning, match="holds 40 points; the header declares 77"):
            time = plot["time"]
        np.testing.assert_array_equal(time, decode(data)[0].column(0)[:40])
        assert plot.n_points == 40


@pytest.mark.parametrize("ascii", [False, True], ids=["binary", "ascii"])
def test_a_run_written_past_its_declared_count_is_read_whole(ngspice, ascii):
    # ngspice's binary form of it holds more points than it declares.
    path = ngspice(NGSPICE / "interp.cir", ascii)
    want = decode_file(path)[0]
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        with tracemill.open(path) as f:
            plot = f.plots[0]
            assert plot.n_points == len(want.values) >= plot.n_declared == 10001
            np.testing.assert_array_equal(plot["v(out)"], want.column(2))
            assert plot["time"][-1] == pytest.approx(100e-6)
            extra = plot.n_points > plot.n_declared
    assert extra or ascii
    assert [str(w.message).endswith("the header declares 10001") for w in caught] == \
        ([True] if extra else [])


HEADER = b"Title: t\nPlotname: Transient Analysis\nFlags: real\n"
BAD_FILES = {
    "not_raw": bytes(range(256)) * 8,
    "no_variables": HEADER + b"No. Variables: 0\nNo. Points: 1\nVariables:\nValues:\n 0 1\n",
    "variables_listed_wrong": HEADER + b"No. Variables: 3\nNo. Points: 1\nVariables:\n"
                              b" 0 time time\n 1 v voltage\nValues:\n 0 0\n 1\n 2\n",
    "no_marker": HEADER + b"No. Variables: 2\nNo. Points: 1\nVariables:\n 0 time time\n",
    "text_out_of_step": text_raw(["time", "v"], [[0.0, 1.0], [1.0, 2.0], [2.0, 3.0]])
                        .replace(b"\t2.0\n 2", b" 2"),
}


@pytest.mark.filterwarnings("ignore::tracemill.RawFileWarning")
@pytest.mark.parametrize("name", sorted(BAD_FILES) + ["missing"])
def test_refusals_carry_the_programs_message_and_exit_code(name, write, tool, tmp_path):
    path = tmp_path / "missing.raw" if name == "missing" else write(name + ".raw", BAD_FILES[name])
    code, output = run_info(tool, path, tmp_path)
    assert code != 0
    with pytest.raises(tracemill.RawFileError) as caught:
        with tracemill.open(path) as f:
            for plot in f.plots:
                plot.read(None)
    error = caught.value
    assert error.exit_code == code
    assert "ERROR" in error.message and error.message.strip() in output
    assert str(error) == error.message


def test_a_closed_file_reads_no_more():
    with tracemill.open(NGSPICE / "tran_binary.raw") as f:
        plot = f.plots[0]
        blocks = plot.iter_blocks(["time"], points=5)
        next(blocks)
    assert f.closed
    for read in (lambda: plot["time"], lambda: plot.n_points, lambda: next(blocks)):
        with pytest.raises(ValueError, match="closed"):
            read()
