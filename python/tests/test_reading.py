"""Every accessor of a plot against the tests' own decoding of the bytes."""

import numpy as np
import pytest

import tracemill
from conftest import EXAMPLES, NGSPICE, text_raw
from rawbytes import decode_file

TWINS = ["tran", "ac", "dc", "sweep", "batch", "op3", "noise", "noise2"]
FILES = [NGSPICE / f"{n}_{form}.raw" for n in TWINS for form in ("binary", "ascii")] + \
        [EXAMPLES / n for n in ("tran.raw", "ac.raw", "stepped.raw")]


@pytest.mark.parametrize("path", FILES, ids=lambda p: p.name)
def test_plots_give_the_decoded_values_and_header(path):
    single = path.parent == EXAMPLES  # tracemill writes singles, ngspice doubles
    expected = decode_file(path, single=single)
    with tracemill.open(path) as f:
        assert len(f.plots) == len(expected)
        for plot, want in zip(f.plots, expected):
            assert plot.title == want.fields.get("Title", "")
            assert plot.name == want.fields["Plotname"]
            assert plot.flags == want.fields["Flags"]
            assert plot.is_complex == want.complex
            assert plot.binary == want.binary
            assert plot.double_width == (want.binary and not want.complex and not single)
            assert plot.n_declared == int(want.fields["No. Points"])
            assert plot.n_points == len(want.values)
            assert [(v.index, v.name, v.type, v.words) for v in plot.variables] == want.variables
            assert plot.x is plot.variables[0]
            for v in plot.variables:
                got = plot[v.name]
                assert got.dtype == (np.complex128 if want.complex else np.float64)
                np.testing.assert_array_equal(got, want.column(v.index))
                np.testing.assert_array_equal(plot[v.index], got)


@pytest.mark.parametrize("name", TWINS)
def test_binary_and_ascii_twins_agree(name):
    with tracemill.open(NGSPICE / f"{name}_binary.raw") as b, \
            tracemill.open(NGSPICE / f"{name}_ascii.raw") as a:
        assert len(b.plots) == len(a.plots)
        for pb, pa in zip(b.plots, a.plots):
            wb, wa = pb.read(None), pa.read(None)
            assert wb.keys() == wa.keys()
            for k in wb:
                if k == 0 and pb.is_complex:
                    # ngspice leaves the imaginary part of a frequency unset.
                    wa[k], wb[k] = wa[k].real, wb[k].real
                np.testing.assert_allclose(wa[k], wb[k], rtol=1e-14, atol=0)
            assert pb.sweeps() == pa.sweeps() and pb.n_sweeps == pa.n_sweeps


def test_names_are_found_as_the_command_line_finds_signals(write):
    path = write("n.raw", text_raw(["time", "a", "A", "v(out)", "ab", "AB"], [[0.0] + [1, 2, 3, 4, 5]]))
    with tracemill.open(path) as f:
        plot = f.plots[0]
        cases = {"a": 1, "A": 2, "v(out)": 3, "V(OUT)": 3, "TIME": 0, 5: 5, -1: 5, 0: 0,
                 np.int64(4): 4}
        for name, index in cases.items():
            assert plot.index(name) == index, name
            assert plot[name][0] == [0.0, 1, 2, 3, 4, 5][index]
        for name, error in {"Ab": KeyError, "nothing": KeyError, 6: IndexError,
                            -7: IndexError, 1.0: TypeError, True: TypeError}.items():
            with pytest.raises(error):
                plot[name]
        assert list(plot.read(["V(OUT)", 0]).keys()) == ["V(OUT)", 0]


@pytest.mark.parametrize("path", [EXAMPLES / "stepped.raw", NGSPICE / "sweep_ascii.raw",
                                  NGSPICE / "ac_binary.raw"], ids=lambda p: p.name)
def test_slices_blocks_and_sweeps_are_parts_of_the_whole(path):
    with tracemill.open(path) as f:
        plot = f.plots[0]
        names = [v.name for v in plot.variables]
        whole = plot.read(names)
        n = plot.n_points
        for start, stop in [(0, None), (3, 10), (-5, None), (10, 3), (0, n + 5)]:
            part = plot.read(names, start, stop)
            for k in names:
                np.testing.assert_array_equal(part[k], whole[k][start:stop])
        for points in (1, 7, n, 10**6):
            blocks = list(plot.iter_blocks(names, points=points))
            assert all(0 < len(b[names[0]]) <= points for b in blocks)
            for k in names:
                np.testing.assert_array_equal(np.concatenate([b[k] for b in blocks]), whole[k])

        # A sweep starts at the first point and where x returns to the first x.
        x = whole[names[0]]
        starts = [i for i in range(n) if i == 0 or (x[i] == x[0] and x[i - 1] != x[0])]
        assert plot.sweeps() == list(zip(starts, starts[1:] + [n]))
        for k, (s, e) in enumerate(plot.sweeps()):
            sweep = plot.sweep(k)
            assert (sweep.start, sweep.stop, sweep.n_points) == (s, e, e - s)
            np.testing.assert_array_equal(sweep[names[-1]], whole[names[-1]][s:e])
            np.testing.assert_array_equal(sweep.read([0], 1, -1)[0], x[s:e][1:-1])
            blocks = [b[names[-1]] for b in sweep.iter_blocks([names[-1]], points=4)]
            np.testing.assert_array_equal(np.concatenate(blocks), whole[names[-1]][s:e])
        with pytest.raises(IndexError):
            plot.sweep(len(plot.sweeps()))


def test_cleaned_points_are_those_the_commands_keep(write):
    # x repeats, falls back without reaching the first x, returns to it.
    xs = [0.0, 1.0, 1.0, 2.0, 1.5, 3.0, 0.0, 1.0, 2.0]
    rows = [[x, 10.0 * i] for i, x in enumerate(xs)]
    with tracemill.open(write("t.raw", text_raw(["time", "v"], rows))) as f:
        plot = f.plots[0]
        np.testing.assert_array_equal(plot["time"], xs)
        cleaned = plot.cleaned(["time", "v"])
        np.testing.assert_array_equal(cleaned["time"], [0, 1, 2, 3, 0, 1, 2])
        np.testing.assert_array_equal(cleaned["v"], [0, 10, 30, 50, 60, 70, 80])
        assert plot.n_cleaned == 7
        assert plot.sweeps(cleaned=True) == [(0, 4), (4, 7)] and plot.n_sweeps == 2
        assert plot.sweeps() == [(0, 6), (6, 9)]
        np.testing.assert_array_equal(plot.sweep(1).cleaned(["v"])["v"], [60, 70, 80])
        np.testing.assert_array_equal(plot.cleaned(["v"], 2, 5)["v"], [30, 50, 60])
        blocks = [b["v"] for b in plot.iter_blocks(["v"], points=3, cleaned=True)]
        np.testing.assert_array_equal(np.concatenate(blocks), cleaned["v"])

    # Outside a transient only a repeated x is dropped.
    rows = [[x, i] for i, x in enumerate([0.0, 1.0, 1.0, 0.5, 2.0])]
    with tracemill.open(write("d.raw", text_raw(["v-sweep", "v"], rows, plot="DC transfer"))) as f:
        np.testing.assert_array_equal(f.plots[0].cleaned(["v"])["v"], [0, 1, 3, 4])


def test_a_file_of_one_point(write):
    with tracemill.open(write("one.raw", text_raw(["time", "v"], [[0.0, 1.5]]))) as f:
        plot = f.plots[0]
        assert plot.n_points == 1 and plot.sweeps() == [(0, 1)]
        np.testing.assert_array_equal(plot["v"], [1.5])
        assert [b["v"].tolist() for b in plot.iter_blocks(["v"])] == [[1.5]]
        assert plot.read(["v"], 1)["v"].size == 0
        assert plot.read([]) == {} and list(plot.iter_blocks([])) == []
