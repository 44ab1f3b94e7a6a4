"""The commands as functions against the program: on the same inputs, each in
a fresh directory of its own, the same report (the program's output after its
banner), the same files byte for byte (outputs and work files), the same
failures with the same exit codes."""

import os
import subprocess
import threading
import time

import pytest

import tracemill
from conftest import EXAMPLES, NGSPICE, text_raw

TRAN, AC, STEPPED = (str(EXAMPLES / n) for n in ("tran.raw", "ac.raw", "stepped.raw"))
TABLE = str(EXAMPLES / "stepped.txt")
SPICE_TRAN, BATCH = str(NGSPICE / "tran_binary.raw"), str(NGSPICE / "batch_binary.raw")


def run_program(tool, args, cwd, env=None):
    """The exit code and the output after the banner of the program run with
    `args` in `cwd`. The banner is the output's first line after its leading
    line feed; every run prints the same one."""
    done = subprocess.run([tool, *args], cwd=cwd, capture_output=True, text=True,
                          env=dict(os.environ, **(env or {})))
    out = done.stdout
    assert out.startswith("\n")
    banner = out[:out.index("\n", 1) + 1]
    run_program.banners.add(banner)
    assert len(run_program.banners) == 1, run_program.banners
    return done.returncode, out[len(banner):]


run_program.banners = set()


def files(directory):
    """Every file of `directory`, by name, with its bytes."""
    return {p.name: p.read_bytes() for p in sorted(directory.iterdir()) if p.is_file()}


# Each case: the program's arguments, and the same run as a function.
CASES = {
    "info": (["-i", TRAN], lambda: tracemill.info(TRAN)),
    "info-v": (["-iv", STEPPED], lambda: tracemill.info(STEPPED, variables=True)),
    "convert-a": (["-ca", AC, "out.raw"], lambda: tracemill.convert(AC, "out.raw", ascii=True)),
    "convert-szw": (["-cszw", STEPPED, "s.raw"],
                    lambda: tracemill.convert(STEPPED, "s.raw", per_sweep=True, zero_offset=True,
                                              wide=True)),
    "convert-o": (["-co", TRAN, "old.raw"],
                  lambda: tracemill.convert(TRAN, "old.raw", overwrite=True)),
    "equalize": (["-e", STEPPED, "e.raw", "21"], lambda: tracemill.equalize(STEPPED, "e.raw", 21)),
    "equalize-la": (["-ela", AC, "e.raw", "11", "_eq", "10", "1000"],
                    lambda: tracemill.equalize(AC, "e.raw", 11, "_eq", 10, 1000,
                                               interpolation="linear", ascii=True)),
    "merge": (["-m", TRAN, SPICE_TRAN, "m.raw", "_a", "_b"],
              lambda: tracemill.merge(TRAN, SPICE_TRAN, "m.raw", "_a", "_b")),
    "merge-header": (["-mc", TRAN, SPICE_TRAN, "m.raw", "_a", "_b"],
                     lambda: tracemill.merge(TRAN, SPICE_TRAN, "m.raw", "_a", "_b",
                                             header_only=True)),
    "nmerge-mw": (["-nmw", SPICE_TRAN, TRAN, "n.raw", "", "_2"],
                  lambda: tracemill.nmerge(SPICE_TRAN, TRAN, "n.raw", "", "_2",
                                           interpolation="two_point", wide=True)),
    "export": (["-x", TRAN, "x.txt", "%14.6e", " ", "#", "time", "V(out)"],
               lambda: tracemill.export(TRAN, "x.txt", "%14.6e", " ", "#", ["time", "V(out)"])),
    "export-s2": (["-xs2", STEPPED, "x.txt", "%g", ",", "", "2", "V(in)"],
                  lambda: tracemill.export(STEPPED, "x.txt", "%g", ",", "", [2, "V(in)"],
                                           per_sweep=True, header=2)),
    "export-t0dp": (["-xt0dp", STEPPED, "x.txt", "%.9g", "\t", "", "V(out)"],
                    lambda: tracemill.export(STEPPED, "x.txt", "%.9g", "\t", "", ["V(out)"],
                                             transposed=True, header=0, forms="dp")),
    "export-ac": (["-xid", AC, "x.txt", "%g", ";", "* ", "V(out)"],
                  lambda: tracemill.export(AC, "x.txt", "%g", ";", "* ", ["V(out)"],
                                           forms="id")),
    "text-to-raw": (["-taz", TABLE, "t.raw", "3"],
                    lambda: tracemill.text_to_raw(TABLE, "t.raw", 3, ascii=True,
                                                  zero_offset=True)),
    "split": (["-p", BATCH, "p.raw"], lambda: tracemill.split(BATCH, "p.raw")),
    "join-a": (["-pja", BATCH, "j.raw"], lambda: tracemill.join(BATCH, "j.raw", ascii=True)),
    "look": (["-g", AC, "ac.svg", "V(out)"], lambda: tracemill.look(AC, "ac.svg", "V(out)")),
    "look-2": (["-go2", BATCH, "old.raw", "1", "2"],
               lambda: tracemill.look(BATCH, "old.raw", [1, 2], plot=2, overwrite=True)),
    # failures
    "no-source": (["-i", "missing.raw"], lambda: tracemill.info("missing.raw")),
    "output-exists": (["-c", TRAN, "old.raw"], lambda: tracemill.convert(TRAN, "old.raw")),
    "bad-range": (["-e", TRAN, "e.raw", "11", "", "5e-3", "1e-3"],
                  lambda: tracemill.equalize(TRAN, "e.raw", 11, "", 5e-3, 1e-3)),
    "no-sweeps": (["-t", TABLE, "t.raw", "0"], lambda: tracemill.text_to_raw(TABLE, "t.raw", 0)),
    "no-signal": (["-x", TRAN, "x.txt", "%g", " ", "", "nosuch"],
                  lambda: tracemill.export(TRAN, "x.txt", "%g", " ", "", ["nosuch"])),
    "look-no-plot": (["-g9", BATCH, "b.svg", "1"], lambda: tracemill.look(BATCH, "b.svg", 1, plot=9)),
    "unequal-sweeps": (["-xt", "uneven.raw", "x.txt", "%g", " ", "", "1"],
                       lambda: tracemill.export("uneven.raw", "x.txt", "%g", " ", "", ["1"],
                                                transposed=True)),
}

# What each run finds in its directory: an output already there, and a
# stepped transient whose second sweep is shorter than its first.
SETTING = {
    "old.raw": b"an output already there\n",
    "uneven.raw": text_raw(["time", "v(a)"], [[0.0, 1.0], [1.0, 2.0], [2.0, 3.0], [0.0, 4.0],
                                              [1.0, 5.0]], flags="real stepped"),
}


@pytest.mark.parametrize("case", CASES)
def test_each_command_does_what_the_program_does(case, tool, tmp_path, monkeypatch):
    args, call = CASES[case]
    ran, called = tmp_path / "program", tmp_path / "function"
    for d in (ran, called):
        d.mkdir()
        for name, data in SETTING.items():
            (d / name).write_bytes(data)
    code, want = run_program(tool, args, ran)
    monkeypatch.chdir(called)
    if code == 0:
        assert call() == want
    else:
        with pytest.raises(tracemill.RawFileError) as caught:
            call()
        error = caught.value
        assert error.exit_code == code
        assert str(error) == error.message
        # After the refusal of an existing output the program adds its example
        # line, after a usage error its usage page.
        assert (want.startswith(error.report + error.message) if code in (2, 4)
                else want == error.report + error.message)
    assert files(called) == files(ran)


def test_work_files_go_to_the_work_directory_named(tool, tmp_path, monkeypatch):
    ran, ran_work, called, called_work, elsewhere = (tmp_path / n for n in (
        "program", "program-work", "function", "function-work", "elsewhere"))
    for d in (ran, ran_work, called, called_work, elsewhere):
        d.mkdir()
    code, want = run_program(tool, ["-e", STEPPED, "e.raw", "7"], ran,
                             env={"TRACEMILL_WORK_DIR": str(ran_work)})
    assert code == 0
    # The program's variable is not the function's.
    monkeypatch.setenv("TRACEMILL_WORK_DIR", str(elsewhere))
    monkeypatch.chdir(called)
    assert tracemill.equalize(STEPPED, "e.raw", 7, work_dir=called_work) == want
    assert files(called) == files(ran) and list(files(called)) == ["e.raw"]
    assert files(called_work) == files(ran_work) and len(files(called_work)) > 1
    assert files(elsewhere) == {}
    # Without work_dir they go to the current directory, as the program's do.
    tracemill.convert(TRAN, "c.raw")
    assert any(name.startswith("tmp$x$y%z&_") for name in files(called))
    assert files(elsewhere) == {}
    # A work directory that is not there fails as it fails the program.
    code, want = run_program(tool, ["-c", TRAN, "d.raw"], ran,
                             env={"TRACEMILL_WORK_DIR": "missing"})
    with pytest.raises(tracemill.RawFileError) as caught:
        tracemill.convert(TRAN, "d.raw", work_dir="missing")
    assert code != 0 and caught.value.exit_code == code
    assert caught.value.report + caught.value.message == want
    assert not (called / "d.raw").exists()


def test_commands_from_several_threads_take_turns(tool, tmp_path, monkeypatch):
    ran = tmp_path / "program"
    ran.mkdir()
    code, want = run_program(tool, ["-e", STEPPED, "e.raw", "501"], ran)
    assert code == 0
    monkeypatch.chdir(tmp_path)
    for work in ("work-a", "work-b"):
        (tmp_path / work).mkdir()
    runs = {f"e{k}.raw": ("work-a", "work-b")[k % 2] for k in range(8)}
    reports, errors = {}, []

    def run(name):
        try:
            reports[name] = tracemill.equalize(STEPPED, name, 501, work_dir=runs[name])
        except Exception as e:  # noqa: BLE001 - handed to the main thread
            errors.append(e)

    threads = [threading.Thread(target=run, args=(name,)) for name in runs]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert errors == []
    expected = (ran / "e.raw").read_bytes()
    for name in runs:
        assert reports[name] == want
        assert (tmp_path / name).read_bytes() == expected
    assert files(tmp_path / "work-a") == files(tmp_path / "work-b") == {
        name: data for name, data in files(ran).items() if name != "e.raw"}


def test_a_command_waits_for_the_program_with_the_gil_released(tool, tmp_path, monkeypatch):
    # The program holds the work directory while its source, a pipe, stays
    # empty for a while; a command there waits for it, and this thread runs
    # on meanwhile.
    monkeypatch.chdir(tmp_path)
    feed = subprocess.Popen(["sh", "-c", 'sleep 1.5; cat "$0"', TRAN], stdout=subprocess.PIPE)
    program = subprocess.Popen([tool, "-c", "-", "piped.raw"], stdin=feed.stdout,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    feed.stdout.close()
    deadline = time.monotonic() + 10
    while not (tmp_path / "tmp$x$y%z&.lock").exists():
        assert time.monotonic() < deadline and program.poll() is None
        time.sleep(0.01)
    done = {}
    thread = threading.Thread(target=lambda: done.update(report=tracemill.convert(TRAN, "c.raw")))
    thread.start()
    start = last = time.monotonic()
    gap = 0.0
    while last - start < 0.5:
        now = time.monotonic()
        gap, last = max(gap, now - last), now
    assert thread.is_alive()  # waiting for the program's run
    thread.join(30)
    assert program.wait(30) == 0 and feed.wait(30) == 0
    assert gap < 0.3
    ran = tmp_path / "program"
    ran.mkdir()
    code, want = run_program(tool, ["-c", TRAN, "c.raw"], ran)
    assert code == 0 and done["report"] == want
    assert (tmp_path / "c.raw").read_bytes() == (ran / "c.raw").read_bytes()


@pytest.mark.parametrize("call, error", [
    (lambda: tracemill.equalize(TRAN, "e.raw", 11, "", 1e-3), TypeError),
    (lambda: tracemill.equalize(TRAN, "e.raw", 11, interpolation="cubic"), ValueError),
    (lambda: tracemill.export(TRAN, "x.txt", "%g", " ", "", ["time"], per_sweep=True,
                              transposed=True), ValueError),
    (lambda: tracemill.export(TRAN, "x.txt", "%g", " ", "", "time"), TypeError),
    (lambda: tracemill.export(TRAN, "x.txt", "%g", " ", "", ["time"], header=10), ValueError),
    (lambda: tracemill.convert(TRAN, "c.raw", True), TypeError),  # letters are keywords
])
def test_arguments_the_command_line_cannot_give_are_refused(call, error, tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    with pytest.raises(error):
        call()
    assert list(tmp_path.iterdir()) == []
