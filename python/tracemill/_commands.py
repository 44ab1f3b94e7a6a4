"""The program's commands as functions: the same checks, the same files, byte
for byte, and the report the program prints after its banner, returned.

    report = tracemill.convert("in.raw", "out.raw", ascii=True)

Each function takes the command line's arguments as parameters, in their
order, and its letters as keywords:

    o  overwrite=True       a  ascii=True          w  wide=True
    z  zero_offset=True     s  per_sweep=True      v  (interpolation="vector")
    l  interpolation="linear"                      m  interpolation="two_point"

Every function also takes work_dir, the directory of the work files
("tmp$x$y%z&_N.tmp") and of the lock that makes runs in one directory take
turns (None: the current directory, as for the program); sources and
destinations are named as for the program, relative to the current
directory, a source "-" the process's standard input. A run that fails raises RawFileError with the program's .message
and .exit_code (1 a file or input error, 2 an output exists, 3 a bad range or
unequal sweeps, 4 a usage error) and .report, what the run reported before it
failed; an existing destination stays as it was. The usage page after a usage
error and the example line after the refusal of an existing output are the
command line's, and not part of the message.

The environment (TRACEMILL_WORK_DIR, TRACEMILL_PLOT_SIZE) is not read. A run
releases the GIL, so that other threads go on (reading raw files, say); one
command runs at a time in the process, and a command called from another
thread meanwhile waits for it. Nothing is printed, no signal handler
installed. Ctrl-C (any exception a signal handler raises) stops a run within
about a tenth of a second and is raised in place of the report, as a failure
stops it: no output is put in place, an existing destination stays as it was.
"""

import os as _os

from . import _core
from ._core import RawFileError

__all__ = ["info", "convert", "equalize", "merge", "nmerge", "export", "text_to_raw", "split",
           "join", "look"]


def _path(name):
    return _os.fsdecode(_os.fspath(name))


def _work(work_dir):
    return "" if work_dir is None else _path(work_dir)


def _report(result):
    """The report of a run, or its failure raised."""
    report, failure = result
    if failure is not None:
        message, exit_code, note = failure
        error = RawFileError(message)
        error.message, error.exit_code, error.note, error.report = message, exit_code, note, report
        raise error
    return report


def info(source, *, variables=False, work_dir=None):
    """-i[v] source: the header facts of the raw file `source`, its x range,
    number of sweeps and data form; with variables=True (v) its variables
    after them. Returns the report."""
    return _report(_core.info(_path(source), bool(variables), _work(work_dir)))


def convert(source, destination, *, ascii=False, wide=False, zero_offset=False,
            per_sweep=False, overwrite=False, work_dir=None):
    """-c[o][a|b][s][z][w] source destination: `source` written as
    `destination`, in binary form, or ASCII with ascii=True (a); binary real
    values in double width with wide=True (w); the x offset folded into the x
    values with zero_offset=True (z); one file per sweep with per_sweep=True
    (s: "out.raw" gives "out1.raw", "out2.raw", ...); an existing output
    overwritten with overwrite=True (o). Returns the report."""
    return _report(_core.convert(_path(source), _path(destination), bool(ascii), bool(wide),
                                 bool(zero_offset), bool(per_sweep), bool(overwrite),
                                 _work(work_dir)))


def equalize(source, destination, stepnum, extension="", xstart=None, xend=None, *,
             interpolation="vector", ascii=False, wide=False, overwrite=False, work_dir=None):
    """-e[o][a|b][l|v|m][w] source dest stepnum [varext] [xstart xend]: every
    sweep of `source` resampled onto `stepnum` equally spaced x values (below
    2 counts as 2) from xstart to xend (both or neither; None: the file's x
    range), `extension` added to every variable name. interpolation is
    "vector" (v, the default: magnitude and phase of complex values),
    "linear" (l) or "two_point" (m); ascii, wide and overwrite as for
    convert. Returns the report."""
    if (xstart is None) != (xend is None):
        raise TypeError("equalize takes xstart and xend together, or neither")
    span = None if xstart is None else (float(xstart), float(xend))
    return _report(_core.equalize(_path(source), _path(destination), int(stepnum), str(extension),
                                  span, str(interpolation), bool(ascii), bool(wide),
                                  bool(overwrite), _work(work_dir)))


def _merge(run, source1, source2, destination, extension1, extension2, interpolation,
           header_only, ascii, wide, overwrite, work_dir):
    return _report(run(_path(source1), _path(source2), _path(destination), str(extension1),
                       str(extension2), str(interpolation), bool(header_only), bool(ascii),
                       bool(wide), bool(overwrite), _work(work_dir)))


def merge(source1, source2, destination, extension1, extension2, *, interpolation="vector",
          header_only=False, ascii=False, wide=False, overwrite=False, work_dir=None):
    """-m[o][a|b][l|v|m][w] source1 source2 destination extension1 extension2:
    the variables of both files on the union of their x axes, each file
    interpolated at the other's x values, extension1 and extension2 added to
    the names of each file's variables. header_only=True (the letters c, d,
    s, t) writes the merged header into its work file and makes the checks,
    without a destination. interpolation, ascii, wide and overwrite as for
    equalize. Returns the report."""
    return _merge(_core.merge, source1, source2, destination, extension1, extension2,
                  interpolation, header_only, ascii, wide, overwrite, work_dir)


def nmerge(source1, source2, destination, extension1, extension2, *, interpolation="vector",
           header_only=False, ascii=False, wide=False, overwrite=False, work_dir=None):
    """-n[o][a|b][l|v|m][w] source1 source2 destination extension1 extension2:
    as merge, on the x axis of the first file alone. Returns the report."""
    return _merge(_core.nmerge, source1, source2, destination, extension1, extension2,
                  interpolation, header_only, ascii, wide, overwrite, work_dir)


def export(source, destination, varfmt, delimfmt, infofmt, signals, *, per_sweep=False,
           transposed=False, header=1, forms="", overwrite=False, work_dir=None):
    """-x[o][s|t][n][forms] source dest varfmt delimfmt infofmt sig1 [sig2] ...:
    the variables `signals` (a list of names or numbers, in order; "*" all)
    of `source` as text columns in `destination`, each number in the printf
    format varfmt ("": "%14.6e"), delimfmt between columns ("": " "),
    infofmt at the start of each info line. per_sweep=True (s) writes one
    file per sweep, transposed=True (t) the sweeps side by side (all of one
    length); header (the digit, 0 to 9) chooses the header lines by its
    bits; forms the fields of a complex signal, a letter each (d dB, a
    magnitude, q phase, p continuous phase, r real part, c imaginary part; a
    leading i adds an index column; "": "rc"); overwrite as for convert.
    Returns the report."""
    if per_sweep and transposed:
        raise ValueError("export writes its sweeps per_sweep or transposed, not both")
    if isinstance(signals, (str, bytes, int)):
        raise TypeError("signals is a list of names or numbers")
    header = int(header)
    if not 0 <= header <= 9:
        raise ValueError(f"header is a digit, 0 to 9, not {header}")
    return _report(_core.export(_path(source), _path(destination), str(varfmt), str(delimfmt),
                                str(infofmt), [str(s) for s in signals], bool(per_sweep),
                                bool(transposed), header, str(forms), bool(overwrite),
                                _work(work_dir)))


def text_to_raw(source, destination, sweeps=1, *, ascii=False, zero_offset=False, wide=False,
                overwrite=False, work_dir=None):
    """-t[o][a|b][z][w] source dest [sweepNo]: the text table under a raw
    header in `source` as the raw file `destination`, the table `sweeps`
    times (a stepped run; below 1 is a usage error, exit code 4); ascii,
    zero_offset, wide and overwrite as for convert. Returns the report."""
    return _report(_core.text_to_raw(_path(source), _path(destination), int(sweeps), bool(ascii),
                                     bool(zero_offset), bool(wide), bool(overwrite),
                                     _work(work_dir)))


def split(source, destination, *, ascii=False, overwrite=False, work_dir=None):
    """-p[o][a|b] source dest: each plot of `source` into a file of its own,
    numbered as convert's per-sweep files; ascii and overwrite as for
    convert. Returns the report."""
    return _report(_core.split(_path(source), _path(destination), bool(ascii), bool(overwrite),
                               _work(work_dir)))


def join(source, destination, *, ascii=False, overwrite=False, work_dir=None):
    """-pj[o][a|b] source dest: the plots of `source` that can follow its
    first (the same variables) joined as the sweeps of one file; ascii and
    overwrite as for convert. Returns the report."""
    return _report(_core.join(_path(source), _path(destination), bool(ascii), bool(overwrite),
                              _work(work_dir)))


def look(source, destination, signals, *, plot=1, width=1200, height=600, overwrite=False,
         work_dir=None):
    """-g[o][N] source dest.svg signal [signal ...]: a picture of `signals`
    (names or numbers as for export, "*" every variable after x) of plot
    `plot` (from 1) as an SVG file of `width` x `height` pixels (320 to 16000
    by 200 to 16000; the program's TRACEMILL_PLOT_SIZE); `destination` must
    be a file ("-" is refused); overwrite as for convert. Returns the
    report."""
    if isinstance(signals, (str, int)):
        signals = [signals]
    return _report(_core.look(_path(source), _path(destination), [str(s) for s in signals],
                              int(plot), int(width), int(height), bool(overwrite),
                              _work(work_dir)))
