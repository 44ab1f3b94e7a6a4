// The column writer of the export: the selected variables of the cleaned
// work copy as text columns, in one of three layouts.
//
// Layouts (sweep_layout.h): sequence, one file per sweep, transposed; the
// transposed layout is built through the work files _4 and _3, used in
// turn, each sweep appending its columns to every line the sweeps before it
// wrote.
//
// Every file the export writes (the outputs, the head text of work file _0,
// the transposed rows of _3 and _4) is a text file of the system: its lines
// end with kTextLineEnd (platform/file.h), "\r\n" on Windows.
//
// Headers, by the bits of the header digit (8 acts as 0, 9 as 1):
//   1  head lines: "#Title:", "#Date:", "#Plotname:" as in the raw header,
//      "#Variables(<forms>): <names> ", "#Tracemill: <command argument>",
//      "#DataColumns:", "#InfoLines:" (this head text is kept in work
//      file _0), then "#DataRows:", "#SimSteps:", "#Sweeps:", one
//      "#SweepDef: <sweep> <points>" per sweep of the file, "#Values:"
//   4  automation rows: the same facts as rows of integers, each row as wide
//      as a data row (the value, then zeros)
//   2  info line: <infofmt> <sweep> <points> <columns> <sweeps> <transposed>,
//      before each sweep, or once in the transposed layout
// Column counts are the fields a data row holds (data_row.h): the index,
// one per real signal and x axis, one per data-form letter for a complex
// signal. Transposed, the columns a later sweep adds count once per sweep
// and the rest (the index, the shared x axis) once: for the signals 0 1 2,
// three sweeps and a list of one letter, (3 - 1) x 3 + 1.
#ifndef TRACEMILL_EXPORT_EXPORT_WRITER_H_
#define TRACEMILL_EXPORT_EXPORT_WRITER_H_

#include <string>
#include <string_view>
#include <vector>

#include "export/export_command.h"
#include "export/export_formats.h"
#include "export/variable_table.h"
#include "intake/raw_input.h"
#include "io/byte_io.h"
#include "numbers/format.h"
#include "raw/raw_file_info.h"
#include "raw/sweep_table.h"
#include "workspace/work_space.h"

namespace tracemill {

// What the export writes: the columns, the names of the variables they show
// and the formats they print with.
struct ExportColumns {
  VariablesTable table;
  std::vector<std::string> varNames;
  ExportFormats formats;
};

/// Writes the columns of the cleaned `input` into options.destination (or
/// its numbered names) in options.layout with the headers of
/// options.headerDigit; the head text is kept in `head_file`. Throws a
/// RunError when a file cannot be opened or written.
void ExportRawData(WorkSpace& space, const RawInput& input, const ExportOptions& options,
                   const ExportColumns& columns, const std::string& head_file);

// The integer format of the automation rows: "%<w>ld", w the larger of the
// width digits that follow the '%' signs of varfmt (all runs joined; none
// gives 0) and the number of digits of `total`.
NumberSpec BuildIntFormat(std::string_view varfmt, long long total);

// One automation row of n fields: `value`, then n - 1 times the delimiter
// (used as a format) and 0; then kTextLineEnd.
void WriteAutomationRow(ByteWriter& out, const NumberSpec& intFormat, long long value,
                        long long n, std::string_view delimAsFormat);

}  // namespace tracemill

#endif  // TRACEMILL_EXPORT_EXPORT_WRITER_H_
