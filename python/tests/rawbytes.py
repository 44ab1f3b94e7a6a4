"""The tests' own decoding of raw files, from their bytes, with numpy and
Python's float(), so that the module is held to values found without it.

It reads what ngspice and the tests write: a header of "Keyword: text" lines,
"Variables:" with one line per variable, then "Binary:" (every value a
little-endian double, two for a complex value) or "Values:" (per point a
line "index<tab>x", then one line per further variable, "re,im" when
complex). With `single`, the values after x of real binary data are
little-endian floats, as tracemill writes them without its w letter. The points of a binary plot are its whole points up to the
declared count, and with `whole_tail` up to the end of the file when no
header follows them.
"""

import numpy as np


HEADER_STARTS = (b"Title:", b"Date:", b"Plotname:")


class RawPlot:
    def __init__(self):
        self.fields = {}        # keyword -> text after it
        self.variables = []     # (index, name, type, further words)
        self.binary = False
        self.values = None      # array (points, variables), complex128 or float64

    @property
    def complex(self):
        return "complex" in self.fields.get("Flags", "")

    @property
    def transient(self):
        return self.fields.get("Plotname", "").split()[:1] == ["Transient"]

    def column(self, k):
        """Column k as the module gives it: the x of a real transient as its
        absolute value."""
        c = self.values[:, k].copy()
        if k == 0 and self.transient and not self.complex:
            c = np.abs(c)
        return c


def _header(data, pos, plot):
    """Reads header lines from pos; returns the offset behind the marker line."""
    in_variables = False
    while True:
        end = data.index(b"\n", pos)
        line = data[pos:end].decode("latin-1").rstrip("\r")
        pos = end + 1
        if line in ("Binary:", "Values:"):
            plot.binary = line == "Binary:"
            return pos
        if in_variables and line[:1] in (" ", "\t"):
            words = line.split()
            plot.variables.append((int(words[0]), words[1], words[2], " ".join(words[3:])))
            continue
        key, _, text = line.partition(":")
        in_variables = key == "Variables"
        plot.fields[key] = text.strip()


def decode(data, whole_tail=True, single=False):
    """The plots of the raw file whose bytes are `data`."""
    plots, pos = [], 0
    while pos < len(data) and data[pos:].strip():
        plot = RawPlot()
        pos = _header(data, pos, plot)
        n = len(plot.variables)
        declared = int(plot.fields["No. Points"])
        dtype = np.complex128 if plot.complex else np.float64
        if plot.binary:
            if single and not plot.complex and "double" not in plot.fields["Flags"]:
                point = np.dtype([("x", "<f8"), ("v", "<f4", (n - 1,))])
            else:
                point = np.dtype([("x", dtype), ("v", dtype, (n - 1,))])
            size = point.itemsize
            count = min(declared, (len(data) - pos) // size)
            behind = data[pos + count * size:pos + count * size + 16]
            if whole_tail and not any(behind.startswith(k) for k in HEADER_STARTS):
                count = (len(data) - pos) // size
            points = np.frombuffer(data, dtype=point, count=count, offset=pos)
            plot.values = np.column_stack([points["x"]] + [points["v"][:, k].astype(dtype)
                                                           for k in range(n - 1)])
            plot.values = plot.values.reshape(count, n)
            pos += count * size
        else:
            pos, rows = _text_points(data, pos, n, plot.complex)
            plot.values = np.array(rows, dtype=dtype).reshape(len(rows), n)
        plots.append(plot)
    return plots


def _number(word, is_complex):
    if is_complex:
        re, im = word.split(",")
        return complex(float(re), float(im))
    return float(word)


def _text_points(data, pos, n, is_complex):
    rows, row = [], []
    while pos < len(data):
        end = data.find(b"\n", pos)
        end = len(data) if end < 0 else end
        line = data[pos:end].decode("latin-1")
        words = line.split()
        if words and ":" in words[0] and not row:
            break  # the next plot's header
        pos = end + 1
        if not words:
            continue
        if not row:
            if len(words) < 2:
                break
            words = words[1:]  # the point's index
        row.append(_number(words[0], is_complex))
        if len(row) == n:
            rows.append(row)
            row = []
    return pos, rows


def decode_file(path, whole_tail=True, single=False):
    with open(path, "rb") as f:
        return decode(f.read(), whole_tail, single)
