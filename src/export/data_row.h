// One text row of the export: the point of one x value.
//
//   [index] column 0 [delimiter column 1] ...
// index  the point's number among the cleaned points (from 0, across all
//        sweeps) in "%8d", when the data-form list begins with 'i'
// Real data, and the x axis (variable 0) of complex data: one field per
// column, the value in varfmt, after the delimiter used as a format.
// Complex signals: one field per letter of the data-form list ('i' aside),
// each after the delimiter written as text (none before the very first
// field of the row):
//   d  20 log10 |z|        a  |z|          r  real part    c  imaginary part
//   q  the phase atan2(im, re) in degrees, -180 to 180
//   p  the total phase in degrees, continuous within a sweep
//   any other letter: an empty field
//
// The total phase counts whole turns: when the raw phase of a column jumps
// by more than half a turn against its previous point, one turn is added
// (jump down from a positive phase) or taken away (jump up from zero or
// below), so +179 deg followed by -179 deg gives +181 deg. Each column
// keeps its own count, which starts again from the raw phase at the first
// point of every sweep.
//
// Transposed layout, sweeps after the first: the row continues the line the
// earlier sweeps wrote, so it has no index and no x value; every field it
// writes follows a delimiter.
#ifndef TRACEMILL_EXPORT_DATA_ROW_H_
#define TRACEMILL_EXPORT_DATA_ROW_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_formats.h"
#include "export/row_plan.h"
#include "export/sweep_layout.h"
#include "io/byte_io.h"
#include "points/point_codec.h"

namespace tracemill {

// The turn count of one column, and the raw phase (radians) of its previous
// point.
struct PhaseState {
  std::int32_t phaseTurns = 0;
  double lastPhase = 0.0;
};

// The total phase, in radians, of the raw phase `phi`; updates the state.
double TotalPhase(double phi, bool first_of_sweep, PhaseState& state);

// What every row of one export has in common: its layout, its data-form
// letters (transient data: a leading 'i' at most), the variable of each
// column and the value type of the data.
struct RowShape {
  SweepLayout layout = SweepLayout::kSequence;
  std::string formList;
  std::span<const std::int32_t> columns;  // entry n: the variable of column n
  int flagValType = 0;
};

// The number of fields of a row: `whole`, of a row as the first sweep (and
// every sweep outside the transposed layout) writes it, the index included;
// `continued`, of the part a later sweep of the transposed layout adds.
struct RowFields {
  long long whole = 0;
  long long continued = 0;
};
RowFields DataRowFields(const RowShape& shape);

// Which complex forms a data-form list uses.
struct WantedForms {
  bool magnitude = false;  // a, d
  bool decibels = false;   // d
  bool quadrant = false;   // q
  bool total = false;      // p
};

// The data forms of one complex value; only those the data-form list asks
// for are computed (the others stay 0).
struct ComplexForms {
  double magnitude = 0.0;
  double decibels = 0.0;
  double quadrantDegrees = 0.0;
  double totalDegrees = 0.0;
};

// Writes the rows of one export, each built in place in the output's buffer
// by the plan of its fields (row_plan.h), keeping the phase state of each
// column.
class DataRowWriter {
 public:
  /// Rows of `shape`, their numbers in `formats`; both must outlive the
  /// writer.
  DataRowWriter(const RowShape& shape, const ExportFormats& formats);

  /// Writes the row of point `p` of sweep `s`, ended by kTextLineEnd; the
  /// total phase counts start again where `first_of_sweep`.
  void Write(ByteWriter& out, const Point& point, std::int32_t p, int s, bool first_of_sweep);

 private:
  const RowShape& shape_;
  const WantedForms wanted_;
  RowPlan whole_;      // a row as the first sweep writes it
  RowPlan continued_;  // the part a later sweep of the transposed layout adds
  std::vector<std::size_t> complex_columns_;  // the columns of complex signals
  std::vector<PhaseState> phase_;             // one per column
  std::vector<ComplexForms> forms_;           // one per column, of the current point
};

}  // namespace tracemill

#endif  // TRACEMILL_EXPORT_DATA_ROW_H_
