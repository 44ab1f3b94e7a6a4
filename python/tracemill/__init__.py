"""SPICE raw files straight into numpy, read as the tracemill program reads them.

    with tracemill.open("tran.raw") as f:
        plot = f.plots[0]
        t, v = plot["time"], plot["V(out)"]

A raw file holds one or more plots, each a header and its points; a point is
one x value with the values of all variables. Every plot is read with the
program's own readers: the same width of binary values (double width also
where the "Flags:" line does not say so), the same extent of a data section
that holds fewer or more points than its header declares, the same decoding
and the same clean-up rule.

Two views of a plot's points:
  stored   every whole point of its data section, in file order: plot[name],
           plot.read(), plot.iter_blocks(). The time of a transient is its
           absolute value (the sign some simulators put on it is a mark).
  cleaned  the points the commands work on: plot.cleaned(). A point is dropped
           when its x is not a number or repeats the x of the point kept
           before it, and in a transient also when its x does not grow,
           unless it returns to the plot's first x, which starts a sweep.

Arrays are float64, complex128 for a complex plot (its x axis included).
Variables are named as the command line names them: the exact name, else the
one name that differs from it only in the case of its letters ("V(out)" finds
"v(out)"), or given by number (0 is the x axis).

What the program would warn of (a data section that holds another number of
points than declared) comes as a RawFileWarning: at open where the size of
the file shows it, else at the first read of the plot. Errors are RawFileError
with the program's .message and .exit_code.

Reads release the GIL and look at Python's signals between blocks and, about
every 20 ms, inside them and inside the passes over a plot (its count of text
points, its cleaned points, its sweeps), so that Ctrl-C raises
KeyboardInterrupt at once; different files may be read from different
threads at once (one file is used by one thread at a time, under a lock).

The program's commands are functions of the same names (info, convert,
equalize, merge, nmerge, export, text_to_raw, split, join, look): the same checks
and files, the report returned as text, failures raised as RawFileError
(help(tracemill.convert) and the others; tracemill._commands has the whole
contract).
"""

import operator as _operator
import os as _os
import sys as _sys
import warnings as _warnings

from . import _core
from ._core import RawFileError

__all__ = ["open", "RawFile", "Plot", "SweepView", "Variable", "RawFileError",
           "RawFileWarning"]

from ._commands import (info, convert, equalize, merge, nmerge, export, text_to_raw, split, join,
                        look)
__all__ += ["info", "convert", "equalize", "merge", "nmerge", "export", "text_to_raw", "split",
            "join", "look"]

RawFileError.__module__ = __name__
RawFileError.__doc__ = """A raw file refused as the program refuses it.

    .message    the program's message, as it prints it ("\\nERROR: ...\\n")
    .exit_code  the program's exit code (1 a file or input error, ...)
    .note       why the system failed, or ""
    .report     for a command, what it reported before it failed; else ""
"""


class RawFileWarning(UserWarning):
    """What the program warns of when it reads a plot (its text without
    "WARNING: "), e.g. "the data section holds 40 points; the header declares
    77"."""


def _caller_level():
    """The stacklevel of warnings.warn, called by our caller, that names the
    first frame outside this file."""
    frame, level = _sys._getframe(1), 1
    while frame is not None and frame.f_code.co_filename == __file__:
        frame, level = frame.f_back, level + 1
    return level


class Variable:
    """One variable of a plot: index (0 the x axis), name, type and words
    (the further words of its header line, such as "grid=3", or "")."""

    __slots__ = ("index", "name", "type", "words")

    def __init__(self, index, name, type, words):
        self.index, self.name, self.type, self.words = index, name, type, words

    def __repr__(self):
        return f"Variable({self.index}, {self.name!r}, {self.type!r}, {self.words!r})"


def open(path):
    """Opens the raw file at `path` (str or path-like) and reads its first
    plot's header; returns a RawFile. Raises RawFileError as the program
    refuses the file."""
    return RawFile(path)


class RawFile:
    """An open raw file; a context manager that closes it."""

    def __init__(self, path):
        self.path = _os.fsdecode(_os.fspath(path))
        self._file = _core.File(self.path)
        self._found = {}
        self._plots = None
        first = self._plot(0)
        if first.binary:  # the file's size shows its extent
            first._warn()

    def _plot(self, k):
        if k not in self._found:
            self._found[k] = Plot(self, self._file.plot(k))
        return self._found[k]

    @property
    def plots(self):
        """The plots of the file, a list of Plot (for text data the points of
        all plots but the last are passed over, when first asked)."""
        if self._plots is None:
            self._plots = [self._plot(k) for k in range(self._file.plot_count())]
            for plot in self._plots:
                if plot.binary:
                    plot._warn()
        return list(self._plots)

    @property
    def utf16(self):
        """True when the file's text is UTF-16 little-endian."""
        return self._file.utf16

    @property
    def closed(self):
        return self._file.closed

    def close(self):
        """Closes the file; its plots can no longer be read."""
        self._file.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def __repr__(self):
        state = "closed" if self.closed else "open"
        return f"<tracemill.RawFile {self.path!r} {state}>"


class _Points:
    """What a plot and a sweep of it read alike: points [start, stop) of the
    stored view and [cstart, cstop) of the cleaned view (stop None: to the
    end)."""

    def __init__(self, plot, start, stop, cstart, cstop):
        self._p, self._range, self._crange = plot, (start, stop), (cstart, cstop)

    def __getitem__(self, name):
        """The array of every stored point of the variable `name` (its name or
        its number)."""
        return self.read([name])[name]

    def _bounds(self, start, stop, cleaned):
        lo, hi = self._crange if cleaned else self._range
        n = (hi if hi is not None else self._p._count(cleaned)) - lo
        start, stop, _ = slice(start, stop).indices(n)
        return lo + start, lo + max(start, stop)

    def read(self, names, start=0, stop=None):
        """The stored points [start, stop) of the variables `names` (names or
        numbers; Python's rules for negative bounds), as a dict of arrays keyed
        by each name as given."""
        return self._read(names, start, stop, cleaned=False)

    def cleaned(self, names=None, start=0, stop=None):
        """As read(), of the points the commands keep; all variables when
        `names` is None."""
        return self._read(names, start, stop, cleaned=True)

    def _read(self, names, start, stop, cleaned):
        names = self._p._names(names)
        if not names:
            return {}
        lo, hi = self._bounds(start, stop, cleaned)
        reader = _core.BlockReader(self._p._h, [self._p.index(n) for n in names],
                                   cleaned, lo, hi)
        return dict(zip(names, reader.next(hi - lo)))

    def iter_blocks(self, names=None, points=1_000_000, cleaned=False):
        """Yields dicts of arrays (as read() gives them) of at most `points`
        points each, in order, over every stored point (the cleaned ones with
        cleaned=True); all variables when `names` is None. Memory holds one
        block, whatever the size of the file."""
        if points < 1:
            raise ValueError("points must be at least 1")
        self._p._warn()
        names = self._p._names(names)
        if not names:
            return
        lo, hi = self._range if not cleaned else self._crange
        reader = _core.BlockReader(self._p._h, [self._p.index(n) for n in names],
                                   cleaned, lo, -1 if hi is None else hi)
        while reader.remaining > 0:
            yield dict(zip(names, reader.next(points)))


class Plot(_Points):
    """One plot of a raw file.

    title, date, name (the plot name), flags: the text of those header lines
    is_complex, binary, double_width (binary real values read as doubles)
    n_declared (its "No. Points:"), n_points (the points present), n_sweeps
    variables (list of Variable), x (the axis variable)
    """

    def __init__(self, raw_file, handle):
        self._file, self._h, self._warned = raw_file, handle, False
        super().__init__(self, 0, None, 0, None)
        self.number = handle.number
        self.title = handle.title
        self.date = handle.date
        self.name = handle.plot_name
        self.flags = handle.flags
        self.is_complex = handle.complex
        self.binary = handle.binary
        self.double_width = handle.value_bytes == 8
        self.n_declared = handle.declared_points
        self.variables = [Variable(*row) for row in handle.variables()]
        self.x = self.variables[0]

    def _warn(self):
        if self._warned:
            return
        texts = self._h.warnings()
        self._warned = True
        for text in texts:
            text = text.strip()
            if text.startswith("WARNING: "):
                text = text[len("WARNING: "):]
            _warnings.warn(f"{self._file.path}: {text}", RawFileWarning,
                           stacklevel=_caller_level())

    def _count(self, cleaned):
        self._warn()
        return self._h.points(cleaned)

    def _names(self, names):
        if names is None:
            return [v.index for v in self.variables]
        if isinstance(names, (str, int)):
            raise TypeError("names must be a list of names or numbers")
        return list(names)

    @property
    def n_points(self):
        """The whole points the data section holds (fewer than declared in a
        file cut short, more where its simulator wrote on)."""
        return self._count(False)

    @property
    def n_cleaned(self):
        """The points the commands keep."""
        return self._count(True)

    def sweeps(self, cleaned=False):
        """The (start, stop) point ranges of the sweeps among the stored
        points (a sweep starts at the first point and where x returns to the
        first x), or among the cleaned points with cleaned=True (the sweeps
        the commands take)."""
        self._warn()
        return [tuple(s) for s in self._h.sweeps(cleaned)]

    @property
    def n_sweeps(self):
        """The number of sweeps the commands take (as info reports it)."""
        return len(self.sweeps(cleaned=True))

    def sweep(self, k):
        """Sweep `k` (from 0) as a SweepView: [name], read(), cleaned() and
        iter_blocks() over its points alone."""
        stored, cleaned = self.sweeps(), self.sweeps(cleaned=True)
        if not -len(stored) <= k < len(stored):
            raise IndexError(f"sweep {k} out of range (the plot has {len(stored)})")
        s = stored[k]
        c = cleaned[k] if -len(cleaned) <= k < len(cleaned) else (0, 0)
        return SweepView(self, k % len(stored), s, c)

    def index(self, name):
        """The number of the variable `name` (a name or a number); KeyError
        or IndexError when the plot has none such."""
        if not isinstance(name, (str, bool)) and hasattr(name, "__index__"):
            name, n = _operator.index(name), len(self.variables)
            if not -n <= name < n:
                raise IndexError(f"variable {name} out of range (the plot has {n})")
            return name % n
        if not isinstance(name, str):
            raise TypeError(f"a variable is a name or a number, not {type(name).__name__}")
        found = self._h.find(name)
        if found is None:
            raise KeyError(f"no variable {name!r} (nor one name that differs only in case)")
        return found

    def __repr__(self):
        return (f"<tracemill.Plot {self.number} {self.name!r}: "
                f"{len(self.variables)} variables, {self.n_declared} declared points>")


class SweepView(_Points):
    """One sweep of a plot: the plot's accessors over its points alone.
    number (from 0), start and stop (its stored range), n_points."""

    def __init__(self, plot, k, stored, cleaned):
        super().__init__(plot, stored[0], stored[1], cleaned[0], cleaned[1])
        self.plot, self.number = plot, k
        self.start, self.stop = stored
        self.n_points = stored[1] - stored[0]

    def __repr__(self):
        return f"<tracemill.SweepView {self.number} of plot {self.plot.number}: " \
               f"points {self.start} to {self.stop}>"
