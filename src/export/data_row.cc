#include "export/data_row.h"

#include <cmath>

#include "core/raw_file_info.h"

namespace tracemill {

namespace {

const double kPi = 4.0 * std::atan(1.0);

constexpr NumberSpec kIndexFormat{'d', false, false, false, false, false, 8, -1, 0};

// The data forms of one complex value.
struct ComplexForms {
  double magnitude;
  double decibels;
  double quadrantDegrees;
  double totalDegrees;
};

ComplexForms FormsOf(double re, double im, bool first_of_sweep, PhaseState& state) {
  ComplexForms f;
  f.magnitude = std::sqrt(re * re + im * im);
  f.decibels = std::log10(f.magnitude) * 20.0;
  f.quadrantDegrees = std::atan2(im, re) * (180.0 / kPi);
  const double total = TotalPhase(std::atan2(im, re), first_of_sweep, state);
  f.totalDegrees = (total * 360.0) / (2.0 * kPi);
  return f;
}

}  // namespace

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

void WriteDataRow(ByteWriter& out, const Point& point, std::int32_t p, int s, bool first_of_sweep,
                  int sweepMode, std::string_view formList, const std::vector<std::int32_t>& varTable,
                  std::int32_t noColumns, const ExportFormats& formats, int flagValType,
                  std::vector<PhaseState>& phase) {
  const bool continuation = sweepMode == -1 && s > 0;
  const bool indexed = !formList.empty() && formList[0] == 'i';

  // 1. The index column.
  if (indexed && !continuation) WriteInteger(out, kIndexFormat, p);

  // 2. The columns. A continuation always follows fields of earlier sweeps,
  // so every field it writes gets its delimiter.
  for (std::int32_t n = 0; n < noColumns; ++n) {
    const std::int32_t v = varTable[n];
    if (flagValType != kValComplex || v == 0) {
      // One field: the real value.
      const bool writes_value = !(continuation && v == 0);
      if (n > 0 || (indexed && !continuation) || (continuation && writes_value)) {
        out.Write(formats.delimAsFormat);
      }
      if (writes_value) WriteNumber(out, formats.value, point.re[v]);
      continue;
    }
    // A complex signal: one field per data-form letter.
    const ComplexForms f = FormsOf(point.re[v], point.im[v], first_of_sweep, phase[n]);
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

  // 3.
  out.Put('\n');
}

}  // namespace tracemill
