// Reading SPICE raw files from a C++ program: the plots of a file, their
// header facts and variables, and their values in blocks.
//
// A raw file is a text header followed by a data section of points, each
// point one x value with the values of all variables; a file may hold
// several plots one after the other, each a header with its own points. The
// library reads a file exactly as the tracemill program reads it: the same
// header model and refusals, the same width of binary real data (double
// width also where the "Flags:" line does not say so), the same extent of a
// data section that holds fewer or more points than its header declares,
// the same decoding of text and binary points, and the same clean-up rule.
//
// What it promises:
//   - Opening a file reads its first plot's header; it fails, as every
//     failure does, with a tracemill::Error that carries the message and the
//     exit code the program gives for the same file.
//   - Reading writes nothing, needs no work file and no writable directory,
//     installs no signal handler, draws no progress line and prints nothing.
//     What the program would warn of comes back as values (Plot::warnings).
//   - What needs a pass over the data is computed when it is first asked
//     for and then kept: the present points of text data, the cleaned
//     points, the sweeps, and the further plots of a text file (their
//     headers stand behind the points before them). Binary points are
//     passed over by their offset.
//   - Text data out of step with their points (a value line missing, a row
//     of several values) are refused, as the program's clean-up pass refuses
//     them, where the points are read: by a PointReader, and by the passes
//     of the cleaned count and the sweeps.
//   - A long read can be stopped: a check the caller sets
//     (RawFile::set_cancel_check) is asked about once per megabyte read, and
//     a yes ends the read with tracemill::Cancelled. Nothing learnt is lost
//     and nothing half learnt kept: the next call asks again, and a
//     PointReader reads on from where the stopped read began.
//   - Memory does not grow with the file but for a plot's sweep table and
//     its places to seek from (one per 65536 points): a reader holds one
//     point and a buffer; a plot keeps its header.
//
// Two views of a plot's points:
//   View::kStored   every whole point of the data section, in file order.
//                   Values as decoded: binary singles widened to doubles,
//                   the time of real transient data as its absolute value.
//   View::kCleaned  the points every command of the program works on: a
//                   point is dropped when its x is not a number or repeats
//                   the x of the point kept before it, and in transient data
//                   also when its x does not grow, unless it returns to the
//                   first x of the plot, which starts a new sweep. The values
//                   are those of the stored points kept (the program's work
//                   copy of a text file holds them at 16 significant digits).
// Sweeps are runs of the x axis of a stepped simulation: in the cleaned view
// the table the commands use (a sweep starts at each kept point whose x is
// the plot's first x), in the stored view one starts at the first point and
// at each point whose x returns to the first x from another x.
//
// Thread safety: a RawFile, the Plots taken from it and the PointReaders on
// them share state: use them from one thread at a time. RawFile objects
// opened separately (also on the same path) share nothing and may be used
// from different threads at once: the readers keep no process-wide state.
// The file must not change while it is open.
#ifndef TRACEMILL_RAW_FILE_H_
#define TRACEMILL_RAW_FILE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tracemill {

/// The one error of the library: the message and the exit code of the
/// tracemill program for the same failure.
class Error : public std::runtime_error {
 public:
  /// An error with `message` (what() gives it too), `exit_code` and `note`.
  Error(int exit_code, const std::string& message, std::string note = {});
  /// The program's exit code: 1 a file or input error, 2 an output exists,
  /// 3 a bad range or unequal sweeps, 4 a usage error; 130 a run or read
  /// stopped by its caller (Cancelled).
  int exit_code() const noexcept { return exit_code_; }
  /// The program's message as it prints it, its line ends included
  /// ("\nERROR: Couldn't open file:>>>a.raw<<<\n").
  std::string message() const { return what(); }
  /// Why the system failed, one line with its line feed ("couldn't open
  /// a.raw: no permission\n"), or empty.
  const std::string& note() const noexcept { return note_; }

 private:
  int exit_code_;
  std::string note_;
};

/// The error of a run or a read that its caller's check stopped
/// (RawFile::set_cancel_check, ReportSink::CancelRequested): exit code 130, the
/// message "\nERROR: Stopped at the caller's request.\n".
class Cancelled : public Error {
 public:
  Cancelled();
};

/// One variable of a plot: the words of its header line.
struct Variable {
  std::size_t index = 0;  ///< its place in a point, 0 the x axis
  std::string name;       ///< second word ("v(out)")
  std::string type;       ///< third word ("voltage")
  std::string further;    ///< the words after the third ("grid=3"), or empty
};

/// The points [start, stop) of a view that make one sweep.
struct Sweep {
  std::int64_t start = 0;
  std::int64_t stop = 0;
};

/// Which points of a plot are read (see the file comment).
enum class View { kStored, kCleaned };

namespace detail {
struct FileState;
struct PlotState;
}  // namespace detail

/// One plot of a raw file. A handle: copies share the plot, which stays
/// readable as long as a handle does.
class Plot {
 public:
  /// The plot's number in its file, 1 for the first.
  int number() const;
  /// The text after the keyword of its "Title:", "Date:", "Plotname:" and
  /// "Flags:" lines; empty without such a line.
  const std::string& title() const;
  const std::string& date() const;
  const std::string& plot_name() const;
  const std::string& flags() const;

  /// True for complex values (the flags say "complex").
  bool complex() const;
  /// True for binary points ("Binary:"), false for text points ("Values:").
  bool binary() const;
  /// Bytes of each binary value after x: 4 (single), 8 (double), 16
  /// (complex, two doubles); 0 for text points.
  int value_bytes() const;
  /// True when binary real data are doubles though the flags do not say so.
  bool double_width_detected() const;

  /// The points the header declares: its "No. Points:" count as the
  /// program reads it (0 without the line).
  std::int64_t declared_points() const;
  /// The whole points the data section holds (fewer than declared in a file
  /// cut short, more in a last plot its simulator wrote on). Text data: a
  /// pass over their lines when first asked.
  std::int64_t present_points() const;
  /// The points of `view`: present_points() or the cleaned count (a pass).
  std::int64_t points(View view) const;
  /// The sweeps of `view` (a pass when first asked).
  std::vector<Sweep> sweeps(View view = View::kCleaned) const;
  /// What the program warns of for this plot, each text as it prints it:
  /// "\n WARNING: the data section holds 40 points; the header declares
  /// 77\n" ("plot 3: " after "WARNING: " for a later plot); empty when
  /// nothing is to be said.
  std::vector<std::string> warnings() const;

  /// The variables in their order, the x axis first.
  const std::vector<Variable>& variables() const;
  /// The index of the variable `name` gives as the export command takes a
  /// signal: a number by its leading digits ("3"); else the lowest variable
  /// named exactly so, else the one whose name differs only in the case of
  /// its letters ("V(OUT)" finds "v(out)"). None when there is no such
  /// variable, several differ only in case, or the number passes the last.
  std::optional<std::size_t> find(std::string_view name) const;

 private:
  friend class RawFile;
  friend class PointReader;
  explicit Plot(std::shared_ptr<detail::PlotState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::PlotState> state_;
};

/// An open raw file.
class RawFile {
 public:
  /// Opens the raw file at `path` and reads its first plot's header. Throws
  /// Error as the program refuses the file: it cannot be opened, is a
  /// directory, holds no data marker within 2,000,000 lines, declares no
  /// variables or too many, or lists another number of variables than it
  /// declares; and for a pipe or a device ("(not a regular file)"), which
  /// the library would have to read more than once.
  explicit RawFile(const std::string& path);
  ~RawFile();
  RawFile(RawFile&&) noexcept;
  RawFile& operator=(RawFile&&) noexcept;

  /// The path as given.
  const std::string& path() const;
  /// True when the file's text is UTF-16 little-endian.
  bool utf16() const;
  /// The number of plots (for text data a pass over the points of all
  /// plots but the last, when first asked). Throws Error when a further
  /// plot's header is refused.
  std::size_t plot_count() const;
  /// Plot `k`, 0 for the first. Throws std::out_of_range past the last;
  /// Error as plot_count does.
  Plot plot(std::size_t k) const;

  /// Asks `stop` about once per megabyte that this file, its plots and
  /// their PointReaders read (the passes over the data included); when it
  /// says yes, the call reading throws Cancelled. An empty function (the
  /// default) asks nothing. `stop` runs in the thread that reads.
  void set_cancel_check(std::function<bool()> stop);

 private:
  std::shared_ptr<detail::FileState> state_;
};

/// Streams the values of chosen variables of one plot, point after point,
/// in blocks into buffers the caller owns. It reads the file through a
/// handle of its own, so that several readers may read one plot at once.
class PointReader {
 public:
  /// A reader of the variables numbered `columns` (Variable::index, in any
  /// order, repeats allowed) of `plot`, in `view`, at the view's first
  /// point. Throws std::out_of_range for a column past the last variable,
  /// Error when the file cannot be opened (Cancelled when the file's check
  /// stops its first look at the file).
  PointReader(const Plot& plot, std::vector<std::size_t> columns, View view = View::kCleaned);
  ~PointReader();
  PointReader(PointReader&&) noexcept;
  PointReader& operator=(PointReader&&) noexcept;

  /// Doubles per point in a block: one per column, two (real part,
  /// imaginary part) per column of a complex plot.
  std::size_t stride() const;
  /// Reads the next points, at most `max_points`, into `out`, point after
  /// point, each point's columns in the order given; returns how many were
  /// read, 0 at the end of the view. Throws Error where the program refuses
  /// the data (text data out of step with their points), Cancelled when the
  /// file's check stops it: the next read then reads from where this one
  /// began, as if it had not been called.
  /// REQUIRES: out has room for max_points * stride() doubles.
  std::size_t read(double* out, std::size_t max_points);
  /// As read(), but each column into a buffer of its own: the value of
  /// point i of column c at out[c][i], for a complex plot its real part at
  /// out[c][2 * i] and its imaginary part at out[c][2 * i + 1].
  /// REQUIRES: out holds one pointer per column, each with room for
  /// max_points values (2 * max_points doubles for a complex plot).
  std::size_t read_columns(double* const* out, std::size_t max_points);
  /// Moves to point `index` of the view (the end for an index past it).
  /// In the stored view of binary data by the point's offset; else from the
  /// nearest of the places the plot's pass keeps, every 65536 stored points
  /// (the pass is made at the first such move, as for sweeps()).
  void seek(std::int64_t index);
  /// The view's index of the next point read.
  std::int64_t position() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tracemill

#endif  // TRACEMILL_RAW_FILE_H_
