// The compiled part of the Python module: tracemill._core, a thin face of
// the library (tracemill/raw_file.h) that tracemill/__init__.py wraps.
//
// What it promises:
//   - Every read releases the GIL while the library decodes points, and
//     takes it back between blocks of kSignalBlock points to let Python run
//     its signal handlers (PyErr_CheckSignals); within a block and in the
//     passes over a plot (its count of text points, its cleaned points, its
//     sweeps) the file's cancel check does the same (signal_check.h): Ctrl-C
//     ends a read with KeyboardInterrupt. No signal handler of its own, no
//     progress line.
//   - A File and everything taken from it (plots, block readers) share one
//     mutex, taken only with the GIL released, so that threads may use one
//     file (one at a time inside it) and read different files at once.
//   - tracemill::Error becomes RawFileError, carrying the library's message,
//     exit code and note; std::out_of_range becomes IndexError.
//   - Arrays are float64, complex128 for a complex plot, one per column.
//   - The program's commands are functions of their own
//     (command_functions.h).
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <tracemill/raw_file.h>

#include <algorithm>
#include <complex>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "command_functions.h"
#include "signal_check.h"

namespace py = pybind11;

namespace {

// Points read between two looks at Python's signals.
constexpr std::size_t kSignalBlock = 1 << 16;

// An open file, the plots taken from it, and the lock of both.
struct FileBox {
  std::mutex mutex;
  std::optional<tracemill::RawFile> file;
  std::vector<std::optional<tracemill::Plot>> plots;

  // REQUIRES: the mutex is held.
  tracemill::RawFile& Open() {
    if (!file) throw py::value_error("I/O operation on a closed raw file");
    return *file;
  }
};

// Runs `f` with the GIL released and the file's mutex held; returns what it
// returns. A read that a signal handler's exception stopped raises that
// exception.
template <typename F>
auto Locked(FileBox& box, F&& f) {
  try {
    py::gil_scoped_release release;
    std::lock_guard<std::mutex> lock(box.mutex);
    return f();
  } catch (const tracemill::Cancelled&) {
    tracemill::python::RaiseSignalException();
    throw;
  }
}

// Throws the pending Python exception when a signal handler raised one.
void CheckSignals() {
  if (PyErr_CheckSignals() != 0) throw py::error_already_set();
}

// One plot of a File.
class PlotHandle {
 public:
  PlotHandle(std::shared_ptr<FileBox> box, std::size_t k) : box_(std::move(box)), k_(k) {}

  /// Runs `f(plot)` with the GIL released and the file locked.
  template <typename F>
  auto With(F&& f) const {
    return Locked(*box_, [&] { return f(Get()); });
  }
  /// The plot. REQUIRES: the file's mutex is held.
  tracemill::Plot& Get() const {
    box_->Open();
    return *box_->plots.at(k_);
  }
  const std::shared_ptr<FileBox>& shared_box() const { return box_; }

 private:
  std::shared_ptr<FileBox> box_;
  std::size_t k_;
};

tracemill::View ViewOf(bool cleaned) {
  return cleaned ? tracemill::View::kCleaned : tracemill::View::kStored;
}

// Reads chosen columns of a plot's view in blocks into numpy arrays.
class BlockReader {
 public:
  /// A reader of `columns` of `plot` in its stored or cleaned view, over the
  /// points [start, stop) (stop < 0: to the end).
  BlockReader(const PlotHandle& plot, std::vector<std::size_t> columns, bool cleaned,
              std::int64_t start, std::int64_t stop)
      : box_(plot.shared_box()), width_(columns.size()), at_(columns.size()) {
    Locked(*box_, [&] {
      tracemill::Plot& p = plot.Get();
      plot_.emplace(p);
      complex_ = p.complex();
      const std::int64_t count = p.points(ViewOf(cleaned));
      stop_ = stop < 0 ? count : std::min(stop, count);
      start = std::clamp<std::int64_t>(start, 0, stop_);
      reader_.emplace(p, std::move(columns), ViewOf(cleaned));
      if (start > 0) reader_->seek(start);
      position_ = start;
    });
  }

  /// Points left to read.
  std::int64_t remaining() const { return stop_ - position_; }

  /// The next points, at most `max_points`, one array per column; empty
  /// arrays at the end.
  py::list Next(std::int64_t max_points) {
    const std::int64_t n = std::clamp<std::int64_t>(max_points, 0, remaining());
    std::vector<py::array> arrays;
    std::vector<double*> outs;
    for (std::size_t c = 0; c < width_; ++c) {
      if (complex_) {
        py::array_t<std::complex<double>> a(n);
        outs.push_back(reinterpret_cast<double*>(a.mutable_data()));
        arrays.push_back(std::move(a));
      } else {
        py::array_t<double> a(n);
        outs.push_back(a.mutable_data());
        arrays.push_back(std::move(a));
      }
    }
    const std::int64_t got = Fill(outs, n);
    py::list result;
    for (py::array& a : arrays) {
      if (got < n) a = a[py::slice(0, got, 1)].cast<py::array>();
      result.append(a);
    }
    return result;
  }

 private:
  // Reads up to `n` points into `outs` (one buffer per column, of n values);
  // returns how many were read.
  std::int64_t Fill(const std::vector<double*>& outs, std::int64_t n) {
    const std::size_t per = complex_ ? 2 : 1;
    std::int64_t done = 0;
    while (done < n) {
      const std::size_t want = static_cast<std::size_t>(
          std::min<std::int64_t>(n - done, static_cast<std::int64_t>(kSignalBlock)));
      const std::size_t got = Locked(*box_, [&]() -> std::size_t {
        if (!box_->file) {
          reader_.reset();
          plot_.reset();
          throw py::value_error("I/O operation on a closed raw file");
        }
        for (std::size_t c = 0; c < width_; ++c) at_[c] = outs[c] + done * per;
        return reader_->read_columns(at_.data(), want);
      });
      done += static_cast<std::int64_t>(got);
      position_ += static_cast<std::int64_t>(got);
      CheckSignals();
      if (got < want) {
        stop_ = position_;  // the view holds fewer points than it counted: the file changed
        break;
      }
    }
    return done;
  }

  std::shared_ptr<FileBox> box_;
  std::size_t width_;
  bool complex_ = false;
  std::int64_t stop_ = 0;
  std::int64_t position_ = 0;
  std::optional<tracemill::Plot> plot_;  // the plot stays as long as its reader
  std::optional<tracemill::PointReader> reader_;
  std::vector<double*> at_;  // where the next block of each column goes
};

std::vector<std::pair<std::int64_t, std::int64_t>> SweepPairs(
    const std::vector<tracemill::Sweep>& sweeps) {
  std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
  for (const tracemill::Sweep& s : sweeps) pairs.emplace_back(s.start, s.stop);
  return pairs;
}

// tracemill::Error as RawFileError, with the message, exit code and note.
void DefineErrors(py::module_& m) {
  static py::exception<tracemill::Error> raw_file_error(m, "RawFileError", PyExc_Exception);
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const tracemill::Error& e) {
      py::object error = py::handle(raw_file_error)(e.message());
      error.attr("message") = e.message();
      error.attr("exit_code") = e.exit_code();
      error.attr("note") = e.note();
      error.attr("report") = "";
      PyErr_SetObject(raw_file_error.ptr(), error.ptr());
    }
  });
}

// A file: opened, closed, its plots.
void DefineFile(py::module_& m) {
  py::class_<FileBox, std::shared_ptr<FileBox>>(m, "File")
      .def(py::init([](const std::string& path) {
             auto box = std::make_shared<FileBox>();
             Locked(*box, [&] {
               box->file.emplace(path);
               box->file->set_cancel_check(tracemill::python::SignalRaised);
             });
             return box;
           }),
           py::arg("path"))
      .def("close",
           [](FileBox& box) {
             Locked(box, [&] {
               box.plots.clear();
               box.file.reset();
             });
           })
      .def_property_readonly("closed", [](FileBox& box) { return !box.file; })
      .def_property_readonly("utf16", [](FileBox& box) {
        return Locked(box, [&] { return box.Open().utf16(); });
      })
      .def("plot_count",
           [](FileBox& box) { return Locked(box, [&] { return box.Open().plot_count(); }); })
      .def("plot", [](const std::shared_ptr<FileBox>& box, std::size_t k) {
        Locked(*box, [&] {
          tracemill::Plot plot = box->Open().plot(k);
          if (box->plots.size() <= k) box->plots.resize(k + 1);
          if (!box->plots[k]) box->plots[k].emplace(std::move(plot));
        });
        return PlotHandle(box, k);
      });
}

// A plot: its header, counts, sweeps, warnings and variables.
void DefinePlot(py::module_& m) {
  py::class_<PlotHandle>(m, "Plot")
      .def_property_readonly("number", [](const PlotHandle& p) {
        return p.With([](tracemill::Plot& q) { return q.number(); });
      })
      .def_property_readonly("title", [](const PlotHandle& p) {
        return p.With([](tracemill::Plot& q) { return q.title(); });
      })
      .def_property_readonly("date", [](const PlotHandle& p) {
        return p.With([](tracemill::Plot& q) { return q.date(); });
      })
      .def_property_readonly("plot_name", [](const PlotHandle& p) {
        return p.With([](tracemill::Plot& q) { return q.plot_name(); });
      })
      .def_property_readonly("flags", [](const PlotHandle& p) {
        return p.With([](tracemill::Plot& q) { return q.flags(); });
      })
      .def_property_readonly("complex", [](const PlotHandle& p) {
        return p.With([](tracemill::Plot& q) { return q.complex(); });
      })
      .def_property_readonly("binary", [](const PlotHandle& p) {
        return p.With([](tracemill::Plot& q) { return q.binary(); });
      })
      .def_property_readonly("value_bytes", [](const PlotHandle& p) {
        return p.With([](tracemill::Plot& q) { return q.value_bytes(); });
      })
      .def_property_readonly("double_width_detected", [](const PlotHandle& p) {
        return p.With([](tracemill::Plot& q) { return q.double_width_detected(); });
      })
      .def_property_readonly("declared_points", [](const PlotHandle& p) {
        return p.With([](tracemill::Plot& q) { return q.declared_points(); });
      })
      .def("points", [](const PlotHandle& p, bool cleaned) {
        return p.With([&](tracemill::Plot& q) { return q.points(ViewOf(cleaned)); });
      })
      .def("sweeps", [](const PlotHandle& p, bool cleaned) {
        return SweepPairs(p.With([&](tracemill::Plot& q) { return q.sweeps(ViewOf(cleaned)); }));
      })
      .def("warnings", [](const PlotHandle& p) {
        return p.With([](tracemill::Plot& q) { return q.warnings(); });
      })
      .def("variables", [](const PlotHandle& p) {
        std::vector<std::tuple<std::size_t, std::string, std::string, std::string>> rows;
        p.With([&](tracemill::Plot& q) {
          for (const tracemill::Variable& v : q.variables()) {
            rows.emplace_back(v.index, v.name, v.type, v.further);
          }
          return 0;
        });
        return rows;
      })
      .def("find", [](const PlotHandle& p, const std::string& name) {
        return p.With([&](tracemill::Plot& q) { return q.find(name); });
      });
}

// A reader of a plot's columns in blocks.
void DefineBlockReader(py::module_& m) {
  py::class_<BlockReader>(m, "BlockReader")
      .def(py::init<const PlotHandle&, std::vector<std::size_t>, bool, std::int64_t,
                    std::int64_t>(),
           py::arg("plot"), py::arg("columns"), py::arg("cleaned"), py::arg("start"),
           py::arg("stop"))
      .def_property_readonly("remaining", &BlockReader::remaining)
      .def("next", &BlockReader::Next, py::arg("max_points"));
}

}  // namespace

PYBIND11_MODULE(_core, m) {
  m.doc() = "The compiled reader under the tracemill package (use tracemill, not this).";

  DefineErrors(m);
  tracemill::python::NoteMainThread();
  tracemill::python::DefineCommands(m);
  DefineFile(m);
  DefinePlot(m);
  DefineBlockReader(m);
}
