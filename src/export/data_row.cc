#include "export/data_row.h"

#include <cmath>

#include "raw/raw_file_info.h"

namespace tracemill {

namespace {

const double kPi = 4.0 * std::atan(1.0);

constexpr NumberSpec kIndexFormat{'d', false, false, false, false, false, 8, -1, 0};

// The data forms of one complex value; only those the data-form list asks
// for are computed (the others stay 0).
struct ComplexForms {
  double magnitude = 0.0;
  double decibels = 0.0;
  double quadrantDegrees = 0.0;
  double totalDegrees = 0.0;
};

WantedForms WantedFormsOf(std::string_view formList) {
  WantedForms w;
  for (char letter : formList) {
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
  state.lastPhase = phi;
  return total;
}

DataRowWriter::DataRowWriter(const RowShape& shape, const ExportFormats& formats)
    : shape_(shape),
      formats_(formats),
      wanted_(WantedFormsOf(shape_.formList)),
      indexed_(Indexed(shape_.formList)),
      phase_(shape_.columns.size()) {}

void DataRowWriter::Write(ByteWriter& out, const Point& point, std::int32_t p, int s,
                          bool first_of_sweep) {
  const bool continuation = shape_.layout == SweepLayout::kTransposed && s > 0;
  const bool indexed = indexed_;
  const std::string_view formList = shape_.formList;
  const ExportFormats& formats = formats_;

  // The index column.
  if (indexed && !continuation) WriteInteger(out, kIndexFormat, p);

  // The columns. A continuation always follows fields of earlier sweeps,
  // so every field it writes gets its delimiter.
  for (std::size_t n = 0; n < shape_.columns.size(); ++n) {
    const std::int32_t v = shape_.columns[n];
    if (shape_.flagValType != kValComplex || v == 0) {
      // One field: the real value.
      const bool writes_value = !(continuation && v == 0);
      if (n > 0 || (indexed && !continuation) || (continuation && writes_value)) {
        out.Write(formats.delimAsFormat);
      }
      if (writes_value) WriteNumber(out, formats.value, point.re[v]);
      continue;
    }
    // A complex signal: one field per data-form letter.
    const ComplexForms f = FormsOf(point.re[v], point.im[v], first_of_sweep, phase_[n], wanted_);
    for (std::size_t j = 0; j < formList.size(); ++j) {
      const char letter = formList[j];
      if (letter == 'i') continue;
      if (n > 0 || j > 0 || continuation) out.Write(formats.delimAsText);
      switch (letter) {
        case 'a': WriteNumber(out, formats.value, f.magnitude); break;
        case 'c': WriteNumber(out, formats.value, point.im[v]); break;
        case 'd': WriteNumber(out, formats.value, f.decibels); break;
        case 'p': WriteNumber(out, formats.value, f.totalDegrees); break;
        case 'q': WriteNumber(out, formats.value, f.quadrantDegrees); break;
        case 'r': WriteNumber(out, formats.value, point.re[v]); break;
        default: break;  // no field, only its delimiter
      }
    }
  }

  out.Put('\n');
}

}  // namespace tracemill
