/*
 * Combines header texts and variables with the record's x ends, sweep count and value kind into
 * one setup.
 */
#include "look/picture_setup.h"

#include <string>
#include <string_view>

namespace tracemill {

namespace {

// The text of the header's first `keyword` line, without blanks at its end.
std::string KeywordText(const RawHeader& header, std::string_view keyword) {
  // Only trailing spaces are cut; a text of spaces alone becomes empty.
  std::string_view rest = header.KeywordText(keyword);
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  return std::string(rest);
}

PictureSignal SignalOf(const HeaderVariable& variable) {
  return PictureSignal{std::string(variable.name), std::string(variable.type)};
}

}  // namespace

PictureSetup PictureSetupOf(const RawHeader& header, const RawFileInfo& info,
                            std::span<const int> signals, PlotSize size) {
  PictureSetup setup;
  setup.title = KeywordText(header, "Title:");
  setup.plotName = KeywordText(header, "Plotname:");
  setup.x = SignalOf(header.variable(0));
  // AxisSpan may drop the log request: ends 0 and 1000 give a linear span, so read xSpan.log, not
  // the record's flag.
  setup.xSpan = AxisSpan(info.xAxisStart, info.xAxisEnd, info.flagValXAxis == kAxisLog);
  setup.complex = IsComplex(info);
  setup.sweeps = info.noSweeps;
  setup.size = size;
  // Order and repeats in `signals` are kept, one entry per number.
  for (int k : signals) setup.signals.push_back(SignalOf(header.variable(k)));
  return setup;
}

}  // namespace tracemill
