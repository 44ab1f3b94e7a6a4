/*
 * Turns one point of a raw file into one text row of an export. The constructor prepares a plan
 * for whole rows and one for continued rows, and Write picks between them, computes the wanted
 * forms of each complex column and lets the plan put the fields down. The total phase depends on
 * the point before, so the points of a sweep must come in order, the first one flagged.
 */
#include "export/data_row.h"

#include <cmath>

#include "raw/raw_file_info.h"

namespace tracemill {

namespace {

const double kPi = 4.0 * std::atan(1.0);

WantedForms WantedFormsOf(std::string_view formList) {
  WantedForms w;
  for (char letter : formList) {
    // Decibels are taken from the magnitude, so 'd' asks for both.
    w.magnitude |= letter == 'a' || letter == 'd';
    w.decibels |= letter == 'd';
    w.quadrant |= letter == 'q';
    w.total |= letter == 'p';
  }
  return w;
}

// The phase state of a column is read only by the total phase, so it is
// kept only when the list has 'p'.
ComplexForms FormsOf(double re, double im, bool first_of_sweep, PhaseState& state,
                     const WantedForms& wanted) {
  ComplexForms f;
  if (wanted.magnitude) f.magnitude = std::sqrt(re * re + im * im);
  // A magnitude of 0 gives minus infinity here.
  if (wanted.decibels) f.decibels = std::log10(f.magnitude) * 20.0;
  if (wanted.quadrant || wanted.total) {
    const double phase = std::atan2(im, re);
    f.quadrantDegrees = phase * (180.0 / kPi);
    if (wanted.total) {
      f.totalDegrees = (TotalPhase(phase, first_of_sweep, state) * 360.0) / (2.0 * kPi);
    }
  }
  return f;
}

bool Indexed(std::string_view formList) { return !formList.empty() && formList[0] == 'i'; }

}  // namespace

// Example: complex data, list "iap", columns 0, 1, 2: whole is 1 + 1 + 2 + 2 = 6; continued is 0 +
// 2 + 2 = 4, without index and x axis.
RowFields DataRowFields(const RowShape& shape) {
  long long forms = 0;  // the fields of a complex signal: its letters but 'i'
  for (char letter : shape.formList) forms += letter != 'i' ? 1 : 0;
  RowFields fields;
  fields.whole = Indexed(shape.formList) ? 1 : 0;
  for (std::size_t n = 0; n < shape.columns.size(); ++n) {
    const std::int32_t v = shape.columns[n];
    if (shape.flagValType != kValComplex || v == 0) {
      // One field; a continuation writes no x axis, and leaves it empty
      // after the first column.
      fields.whole += 1;
      fields.continued += n == 0 && v == 0 ? 0 : 1;
    } else {
      fields.whole += forms;
      fields.continued += forms;
    }
  }
  return fields;
}

// Unwraps by comparing the raw phase with the raw phase before it; a jump of half a turn or more
// counts as a crossing. In degrees, 170 then -170 adds a turn and gives 190.
double TotalPhase(double phi, bool first_of_sweep, PhaseState& state) {
  double total = phi;
  if (first_of_sweep) {
    state.phaseTurns = 0;
  } else {
    const double last = state.lastPhase;
    std::int32_t turns = state.phaseTurns;
    if (last > 0) {
      if (!(phi > last - kPi)) ++turns;
    } else {
      if (!(phi < last + kPi)) --turns;
    }
    total = phi + 2.0 * kPi * turns;
    state.phaseTurns = turns;
  }
  // Keeps the raw phase, not the total, since the next comparison is between raw phases.
  state.lastPhase = phi;
  return total;
}

DataRowWriter::DataRowWriter(const RowShape& shape, const ExportFormats& formats)
    : shape_(shape),
      wanted_(WantedFormsOf(shape_.formList)),
      whole_(shape_.formList, shape_.columns, shape_.flagValType, false, formats),
      continued_(shape_.formList, shape_.columns, shape_.flagValType, true, formats),
      phase_(shape_.columns.size()),
      forms_(shape_.columns.size()) {
  if (shape_.flagValType == kValComplex) {
    for (std::size_t n = 0; n < shape_.columns.size(); ++n) {
      // Holds positions in the row, not variable numbers, so a variable listed twice has its own
      // phase state in each place.
      if (shape_.columns[n] != 0) complex_columns_.push_back(n);
    }
  }
}

void DataRowWriter::Write(ByteWriter& out, const Point& point, std::int32_t p, int s,
                          bool first_of_sweep) {
  for (std::size_t n : complex_columns_) {
    const std::int32_t v = shape_.columns[n];
    forms_[n] = FormsOf(point.re[v], point.im[v], first_of_sweep, phase_[n], wanted_);
  }
  RowPlan& plan = shape_.layout == SweepLayout::kTransposed && s > 0 ? continued_ : whole_;
  // Reserves the longest possible row, as the length is known only once it is written.
  char* const row = out.Reserve(plan.MaxSize());
  if (complex_columns_.empty()) {
    // Real values only: no form to choose.
    out.Commit(plan.Write(row, p, [&](const RowPlan::Field& field) {
      return point.re[field.variable];
    }));
    return;
  }
  auto value_of = [&](const RowPlan::Field& field) {
    const ComplexForms& f = forms_[static_cast<std::size_t>(field.column)];
    switch (field.source) {
      case RowPlan::Source::kImaginary: return point.im[field.variable];
      case RowPlan::Source::kMagnitude: return f.magnitude;
      case RowPlan::Source::kDecibels: return f.decibels;
      case RowPlan::Source::kTotalPhase: return f.totalDegrees;
      case RowPlan::Source::kQuadrantPhase: return f.quadrantDegrees;
      // The x axis has no computed forms, so it must end up here.
      default: return point.re[field.variable];
    }
  };
  out.Commit(plan.Write(row, p, value_of));
}

}  // namespace tracemill
