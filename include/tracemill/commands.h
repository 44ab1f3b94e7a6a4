// The tracemill program's commands as functions of a C++ program: each takes
// its options and a sink for its report, and does what the command does.
//
// What it promises:
//   - A function writes the same files, byte for byte, as the program's
//     command with the same options, and hands its sink exactly the text the
//     program prints for that run after its banner (its title, notes,
//     counts, warnings and "\n OK\n"), in order.
//   - It returns the exit code of the run that succeeds (0). A run that
//     fails throws tracemill::Error (raw_file.h) with the program's message
//     and exit code; what was reported before the failure has reached the
//     sink. The message is the command's own: the program's usage page
//     after a usage error and its example line after the refusal of an
//     existing output are the command line's and are not added.
//   - Work files go to the work directory of the Workplace given (empty: the
//     current directory) and are made and checked as the program makes
//     them; the run takes that directory's lock, so that runs there, of this
//     process or of others and of the program, take turns. The environment
//     (TRACEMILL_WORK_DIR, TRACEMILL_PLOT_SIZE) is not read: the Workplace
//     and the options say it all.
//   - Outputs are put in place when complete, as the program puts them; a
//     run that fails leaves an existing destination as it was.
//   - A run can be stopped: it asks its sink's CancelRequested about once per
//     megabyte it reads and every 50 ms while it waits for the lock of its
//     work directory, and a yes ends it with tracemill::Cancelled, as a
//     failure: its outputs not yet in place are removed, an existing
//     destination stays as it was (the numbered outputs of a run by sweeps
//     or plots that were complete stay, as after any failure).
//   - In a host program nothing is written to the host's streams and its
//     signals are left alone: no signal handler is installed, no progress
//     line drawn, nothing printed;
//     what the program would write to standard error (that the run waits
//     for another in its work directory) goes to the sink's Note. A source
//     named "-" is read from standard input, as the program reads it.
//   - Thread safety: run one command at a time in a process (the commands
//     share the process's record of files to remove should a signal end the
//     program). Runs in one work directory by other processes, the program's
//     included, take turns with it by the lock. Sources must not change
//     while a command reads them.
//
// Option fields carry the meaning of the program's command letters, named
// beside each field; a field's default is the program's without the letter.
// Every field has a default, so that designated initializers may name only
// those they set.
//
//   tracemill::StringSink report;
//   tracemill::commands::Convert({.source = "in.raw", .destination = "out.raw", .ascii = true},
//                                report);
//   std::cout << report.text();
#ifndef TRACEMILL_COMMANDS_H_
#define TRACEMILL_COMMANDS_H_

#include <tracemill/raw_file.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tracemill {

/// Where a command's report goes: the text the program prints.
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  /// Takes the next piece of the report, in order; a piece may hold several
  /// lines or part of one.
  virtual void Write(std::string_view text) = 0;
  /// Takes a note that the program writes to standard error at once:
  /// "waiting for another run in this directory\n". Ignored unless
  /// overridden.
  virtual void Note(std::string_view text);
  /// Asked about once per megabyte the run reads and every 50 ms it waits
  /// for the lock: true stops the run, which throws Cancelled. False unless
  /// overridden.
  virtual bool CancelRequested();
};

/// A sink that keeps the report in a string (notes are dropped).
class StringSink : public ReportSink {
 public:
  /// Appends `text` to text().
  void Write(std::string_view text) override;
  /// All the report written so far.
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

/// Where a command runs.
struct Workplace {
  /// The directory of the work files ("tmp$x$y%z&_N.tmp") and of their lock;
  /// empty: the current directory. Sources and destinations are named as
  /// the program takes them, relative to the current directory.
  std::string work_directory = {};
};

namespace commands {

/// How values between points are found (the program's letters l, v, m);
/// real data lie on a straight line in each mode.
enum class Interpolation {
  kVector,    ///< v (the default): magnitude and phase of complex values
  kLinear,    ///< l: real and imaginary parts each on a straight line
  kTwoPoint,  ///< m: the same line by the two-point formula
};

/// An x range of equalize: from start to end, in the data's direction.
struct XRange {
  double start = 0.0;  ///< xstart
  double end = 0.0;    ///< xend
};

/// -i[v] source
struct InfoOptions {
  std::string source = {};  ///< the raw file ("-": standard input)
  bool variables = false;   ///< v: the variables after the report
};

/// -c[o][a|b][s][z][w] source destination
struct ConvertOptions {
  std::string source = {};       ///< the raw file ("-": standard input)
  std::string destination = {};  ///< the output (with s: its numbered names)
  bool ascii = false;            ///< a: ASCII output (binary without it)
  bool zero_offset = false;      ///< z: the x offset folded into the x values
  bool per_sweep = false;        ///< s: one file per sweep, numbered names
  bool wide = false;             ///< w: binary real values in double width
  bool overwrite = false;        ///< o: an existing output is overwritten
};

/// -e[o][a|b][l|v|m][w] source dest stepnum [varext] [xstart xend]
struct EqualizeOptions {
  std::string source = {};           ///< the raw file ("-": standard input)
  std::string destination = {};      ///< the output
  int stepnum = 0;                   ///< stepnum: grid points per sweep (below 2: 2)
  std::string extension = {};        ///< varext: added to every variable name
  std::optional<XRange> range = {};  ///< xstart xend; none: the file's x range
  Interpolation interpolation = Interpolation::kVector;  ///< l, v, m
  bool ascii = false;                                    ///< a: ASCII output
  bool wide = false;                                     ///< w: binary real values in double width
  bool overwrite = false;                                ///< o: an existing output is overwritten
};

/// -m... and -n...: source1 source2 destination extension1 extension2
struct MergeOptions {
  std::string source1 = {};      ///< the first raw file, whose x axis leads
  std::string source2 = {};      ///< the second raw file
  std::string destination = {};  ///< the output
  std::string extension1 = {};   ///< added to the variable names of source 1
  std::string extension2 = {};   ///< added to the variable names of source 2
  Interpolation interpolation = Interpolation::kVector;  ///< l, v, m
  /// c, d, s, t: the merged header and the checks only (work file
  /// "tmp$x$y%z&_12.tmp"); no destination is written.
  bool header_only = false;
  bool ascii = false;      ///< a: ASCII output
  bool wide = false;       ///< w: binary real values in double width
  bool overwrite = false;  ///< o: an existing output is overwritten
};

/// How the export lays out the sweeps of a stepped run.
enum class ExportLayout {
  kSequence,    ///< (no letter) the sweeps one after the other
  kPerSweep,    ///< s: one file per sweep, numbered names
  kTransposed,  ///< t: the sweeps side by side (all of one length)
};

/// -x[o][s|t][n][forms] source dest varfmt delimfmt infofmt sig1 [sig2] ...
struct ExportOptions {
  std::string source = {};                        ///< the raw file ("-": standard input)
  std::string destination = {};                   ///< the text file (with s: numbered names)
  std::vector<std::string> signals = {};          ///< sig1 ...: names or numbers, "*" all
  std::string varfmt = {};                        ///< one value's printf format; empty: "%14.6e"
  std::string delimfmt = {};                      ///< the column delimiter (text); empty: " "
  std::string infofmt = {};                       ///< the start of each info line (text)
  ExportLayout layout = ExportLayout::kSequence;  ///< s, t
  int header_digit = 1;                           ///< n: which header lines, by its bits (0 to 9)
  /// forms: the fields of a complex signal, a letter each: d (dB), a
  /// (magnitude), q (phase), p (continuous phase), r (real part), c
  /// (imaginary part), and a leading i for an index column; empty: "rc".
  /// The "#Tracemill:" line names the command argument these options make,
  /// "-x" then o, s or t, the digit unless 1, and the letters; one longer
  /// than 10 characters is refused as the program refuses it.
  std::string forms = {};
  bool overwrite = false;  ///< o: existing outputs are overwritten
};

/// -t[o][a|b][z][w] source dest [sweepNo]
struct TextToRawOptions {
  std::string source = {};       ///< the text table under a raw header
  std::string destination = {};  ///< the output
  long long sweeps = 1;          ///< sweepNo: copies of the table, 1 or more
  bool ascii = false;            ///< a: ASCII output
  bool zero_offset = false;      ///< z: the x offset folded into the x values
  bool wide = false;             ///< w: binary real values in double width
  bool overwrite = false;        ///< o: an existing output is overwritten
};

/// -p[o][a|b] and -pj[o][a|b] source dest
struct PlotsOptions {
  std::string source = {};       ///< the raw file of several plots
  std::string destination = {};  ///< the output (split: its numbered names)
  bool ascii = false;            ///< a: ASCII outputs
  bool overwrite = false;        ///< o: existing outputs are overwritten
};

/// -g[o][N] source dest.svg signal [signal ...]
struct LookOptions {
  std::string source = {};                ///< the raw file ("-": standard input)
  std::string destination = {};           ///< the SVG file; "-" is refused (exit code 4)
  std::vector<std::string> signals = {};  ///< names or numbers, "*" all
  int plot = 1;                           ///< N: the plot to draw, from 1
  int width = 1200;                       ///< pixels, 320 to 16000 (TRACEMILL_PLOT_SIZE)
  int height = 600;                       ///< pixels, 200 to 16000
  bool overwrite = false;                 ///< o: an existing output is overwritten
};

/// -i: the report on a raw file. Returns 0; throws Error.
int Info(const InfoOptions& options, ReportSink& sink, const Workplace& place = {});
/// -c: converts a raw file. Returns 0; throws Error.
int Convert(const ConvertOptions& options, ReportSink& sink, const Workplace& place = {});
/// -e: every sweep resampled onto an equal grid. Returns 0; throws Error.
int Equalize(const EqualizeOptions& options, ReportSink& sink, const Workplace& place = {});
/// -m: two files merged on the union of their x axes. Returns 0; throws
/// Error.
int Merge(const MergeOptions& options, ReportSink& sink, const Workplace& place = {});
/// -n: two files merged on the x axis of the first. Returns 0; throws
/// Error.
int NMerge(const MergeOptions& options, ReportSink& sink, const Workplace& place = {});
/// -x: chosen variables as text columns. Returns 0; throws Error.
int Export(const ExportOptions& options, ReportSink& sink, const Workplace& place = {});
/// -t: a text table under a raw header as a raw file. Returns 0; throws
/// Error (exit code 4 for sweeps below 1).
int TextToRaw(const TextToRawOptions& options, ReportSink& sink, const Workplace& place = {});
/// -p: each plot of a file into a numbered file. Returns 0; throws Error.
int Split(const PlotsOptions& options, ReportSink& sink, const Workplace& place = {});
/// -pj: the plots of a file that can follow its first joined as the sweeps
/// of one file. Returns 0; throws Error.
int Join(const PlotsOptions& options, ReportSink& sink, const Workplace& place = {});
/// -g: a picture of chosen signals as an SVG file. Returns 0; throws Error
/// (exit code 4 for a size out of range or the destination "-").
int Look(const LookOptions& options, ReportSink& sink, const Workplace& place = {});

}  // namespace commands
}  // namespace tracemill

#endif  // TRACEMILL_COMMANDS_H_
