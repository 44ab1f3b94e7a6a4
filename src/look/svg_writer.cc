/*
 * Turns a WaveformPicture, which it only reads, into the text of an SVG document. WriteSvg writes
 * the background and heading, works out one set of x ticks, then draws the panels from top to
 * bottom and the x axis under them. All text goes through one Document, which gathers it and hands
 * it to the sink at each Flush, so a last Flush must follow the closing tag. SVG paints later
 * elements over earlier ones, so the order of calls within a panel is also its layering: grid,
 * labels, traces, frame, legend.
 */
#include "look/svg_writer.h"

#include <algorithm>
#include <cmath>

#include "look/xml_text.h"
#include "numbers/format.h"

namespace tracemill {

namespace {

// Distinct on white, and told apart by most readers with a colour vision
// deficiency in their first few.
const char* const kPalette[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                                "#8c564b", "#e377c2", "#17becf", "#7f7f7f", "#bcbd22"};
// Colour indices are taken modulo this count, so they stay inside the array if it grows or
// shrinks; with ten entries, colour 10 is drawn like colour 0.
constexpr int kPaletteSize = sizeof(kPalette) / sizeof(kPalette[0]);

constexpr int kLegendRow = 16;
constexpr int kCharWidth = 7;  // about, at 12 px in a sans-serif face
// Pixels allowed for a tick when an axis's tick limit is worked out: panels 800 pixels wide give
// 800 / 80 = 10 for x.
constexpr int kPixelsPerXTick = 80;
constexpr int kPixelsPerYTick = 32;

constexpr NumberSpec kCoordinate{'f', false, false, false, false, false, 0, 1, 0};

// Keeps a reference to the sink, not a copy, so the sink must outlive it. Text not yet flushed
// when it is destroyed never reaches the sink.
class Document {
 public:
  explicit Document(const std::function<void(std::string_view)>& sink) : sink_(sink) {}

  // Appends markup as it stands, without escaping; names and titles from the raw file must go
  // through Text instead.
  Document& operator<<(std::string_view text) {
    text_ += text;
    return *this;
  }
  Document& operator<<(int n) {
    AppendFormat(text_, "%d", {n});
    return *this;
  }
  /// A coordinate, to a tenth of a pixel ("12.5", "40").
  Document& Number(double v) {
    char digits[kMaxNumberChars];
    std::size_t n = FormatDouble(digits, v, kCoordinate);
    // Whole numbers lose their ".0": "40.0" becomes "40", while "12.5" stays.
    if (n >= 2 && digits[n - 1] == '0' && digits[n - 2] == '.') n -= 2;
    // Comes after the cut above, since a small negative such as -0.04 is first "-0.0", then "-0",
    // and only then matches here to become "0". "-10" has three characters and is left alone.
    if (n == 2 && digits[0] == '-' && digits[1] == '0') n = 1, digits[0] = '0';
    text_.append(digits, n);
    return *this;
  }
  Document& Text(std::string_view text) {
    AppendXmlText(text_, text);
    return *this;
  }
  void Flush() {
    // The sink sees a view of text_, which is cleared next, so it must use or copy the bytes
    // before it returns.
    sink_(text_);
    text_.clear();
  }

 private:
  const std::function<void(std::string_view)>& sink_;
  std::string text_;
};

// `text` cut to `chars` characters (UTF-8 sequences kept whole), an
// ellipsis marking the cut.
std::string Fit(std::string_view text, int chars) {
  // True for each byte that begins a character: UTF-8 continuation bytes have 10 as their top two
  // bits.
  const auto starts = [&](std::size_t i) {
    return (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
  };
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) count += starts(i);
  if (count <= chars) return std::string(text);
  int kept = 0;
  std::size_t cut = 0;
  // Stops at the start of the first character that no longer fits, leaving one place for the
  // ellipsis: "abcdefg" cut to 5 gives "abcd" and the ellipsis. At least one character is kept,
  // even when `chars` is zero or negative.
  for (; cut < text.size(); ++cut) {
    if (starts(cut) && kept++ == std::max(chars - 1, 1)) break;
  }
  return std::string(text.substr(0, cut)) + "\xE2\x80\xA6";
}

// The value axis of a panel: all its traces' values with a margin of 2 % of
// their span on either side, so that a trace at an extreme stays off the
// panel's frame, rounded out to ticks.
AxisScale PanelScale(const WaveformPicture& picture, const PicturePanel& panel, int most,
                     bool* any) {
  // These zeros are passed on only when no trace has a value; *any then stays false, and
  // WriteFrame writes its note.
  double lo = 0.0, hi = 0.0;
  *any = false;
  for (int t : panel.traces) {
    double tlo, thi;
    if (!picture.traces()[t].envelope.Range(&tlo, &thi)) continue;
    // The first trace with values replaces the initial zeros instead of widening them, so values
    // from 4.9 to 5.1 do not pull the axis down to 0.
    lo = *any ? std::min(lo, tlo) : tlo;
    hi = *any ? std::max(hi, thi) : thi;
    *any = true;
  }
  // Values from 0 to 5 give 0.1, so the span asked for is -0.1 to 5.1. When all values are equal
  // the margin is 0.
  const double margin = (hi - lo) * 0.02;
  return RoundOut(AxisSpan(lo - margin, hi + margin, false), most);
}

// One panel as it is drawn: its number (from 0), its box in pixels, and its
// value axis with the ticks on it.
struct PanelArea {
  int number = 0;
  int left = 0;
  int right = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  AxisScale y;
  std::vector<Tick> yTicks;
  bool any = false;  // some trace of the panel has a value

  /// The y pixel of `v`.
  double PixelY(double v) const { return top + (1.0 - y.Fraction(v)) * height; }
};

PanelArea PlacePanel(const WaveformPicture& picture, int p) {
  const PictureFrame& frame = picture.frame();
  const PicturePanel& panel = picture.panels()[p];
  PanelArea area;
  area.number = p;
  area.left = frame.left;
  area.right = frame.right;
  area.top = frame.PanelTop(p);
  area.width = frame.right - frame.left;
  area.height = frame.panelHeight;
  // A panel 200 pixels high gives 200 / 32 = 6, and one of 60 gives 1, raised to 3. The same limit
  // goes to the rounding of the scale and to the ticks; with two different limits the axis ends
  // could miss the ticks.
  const int most = std::max(area.height / kPixelsPerYTick, 3);
  area.y = PanelScale(picture, panel, most, &area.any);
  area.yTicks = AxisTicks(area.y, most, panel.unit);
  return area;
}

// The path of one trace's envelope in `area`, a column a pixel wide.
void WriteTrace(Document& doc, const ColumnEnvelope& envelope, const PanelArea& area) {
  char command = 'M';
  double lastY = NAN;
  for (int c = 0; c < envelope.columns(); ++c) {
    const EnvelopeColumn& col = envelope.column(c);
    // An empty column does not restart the path, so the next column with values is joined to the
    // last one by a straight line across the gap.
    if (col.count == 0) continue;
    const double first = col.minFirst ? col.min : col.max;
    const double second = col.minFirst ? col.max : col.min;
    // With first 1, minimum 0, maximum 3, last 2 and the minimum first, the path enters the column
    // at 1 and runs to 0, 3 and 2.
    const double values[4] = {col.first, first, second, col.last};
    for (int i = 0; i < 4; ++i) {
      // Rounded to the tenth that Number prints, so the comparison below is between values as
      // written; a step that would not move the pen is left out, and a column with a single value
      // adds just one point.
      const double py = std::round(area.PixelY(values[i]) * 10.0) / 10.0;
      if (i == 0) {
        doc << std::string_view(&command, 1);
        // The half puts the point in the middle of its pixel column: column 0 of a panel whose
        // left edge is 86 stands at 86.5.
        doc.Number(area.left + c + 0.5) << " ";
        doc.Number(py);
        command = 'L';
      } else if (py != lastY) {
        doc << "V";
        doc.Number(py);
      }
      lastY = py;
    }
  }
}

void WriteLegend(Document& doc, const WaveformPicture& picture, const PicturePanel& panel,
                 int top) {
  const PictureFrame& frame = picture.frame();
  const int rows = std::max((frame.panelHeight - 4) / kLegendRow, 1);
  const int count = static_cast<int>(panel.traces.size());
  // When the traces outnumber the rows, the last row is given up for the "+N more" line: a panel
  // 60 pixels high has (60 - 4) / 16 = 3 rows, so five traces show two labels and "+3 more".
  const int shown = count <= rows ? count : rows - 1;
  // The label starts 26 pixels into the legend column, and 10 more stay free at the picture's
  // edge: a column of 148 pixels holds (148 - 36) / 7 = 16 characters.
  const int chars = (frame.width - frame.legend - 36) / kCharWidth;
  for (int i = 0; i < shown; ++i) {
    const PictureTrace& trace = picture.traces()[panel.traces[i]];
    const int y = top + 10 + i * kLegendRow;
    doc << "<path stroke=\"" << kPalette[trace.colour % kPaletteSize]
        << "\" stroke-width=\"2\" d=\"M" << frame.legend << " " << y << "h20\"/>";
    doc << "<text x=\"" << frame.legend + 26 << "\" y=\"" << y + 4 << "\">";
    doc.Text(Fit(trace.label, chars)) << "</text>\n";
  }
  if (shown < count) {
    // The baseline is the one the next label would have had.
    doc << "<text x=\"" << frame.legend + 26 << "\" y=\"" << top + 14 + shown * kLegendRow
        << "\" fill=\"#555555\">";
    doc.Text(Format("+%d more", count - shown)) << "</text>\n";
  }
}

// The grid of a panel at the ticks of both axes: minor lines lighter than
// major ones.
void WriteGrid(Document& doc, const PanelArea& area, const std::vector<Tick>& xTicks,
               const AxisScale& xSpan) {
  // Minor lines go first, so that major ones are painted over them where they cross; each pass is
  // a single path.
  for (int major = 0; major < 2; ++major) {
    doc << "<path fill=\"none\" stroke=\"" << (major ? "#cccccc" : "#ebebeb")
        << "\" stroke-width=\"1\" d=\"";
    for (const Tick& t : xTicks) {
      if (t.major != (major == 1)) continue;
      doc << "M";
      doc.Number(area.left + xSpan.Fraction(t.value) * area.width)
          << " " << area.top << "v" << area.height;
    }
    for (const Tick& t : area.yTicks) {
      if (t.major != (major == 1)) continue;
      // Major lines begin 4 pixels left of the panel, which makes the tick marks beside the
      // labels.
      doc << "M" << area.left - (major ? 4 : 0) << " ";
      doc.Number(area.PixelY(t.value)) << "H" << area.right;
    }
    doc << "\"/>\n";
  }
}

// The labels of the major value ticks and the panel's axis title.
void WriteValueAxis(Document& doc, const PanelArea& area, std::string_view title) {
  // The 4 pixels added bring the middle of the text to the tick. The clamp needs its lower bound
  // not above its upper, so a panel of at least 11 pixels; the layout gives at least 60. A panel
  // at 34, 200 high, keeps baselines within 44 to 233.
  for (const Tick& t : area.yTicks) {
    if (!t.major) continue;
    // Centred on its tick; within the panel's height at its ends, so that
    // the labels of two panels' ends stay apart.
    const double baseline = std::clamp(area.PixelY(t.value) + 4, area.top + 10.0,
                                       area.top + area.height - 1.0);
    doc << "<text x=\"" << area.left - 7 << "\" y=\"";
    doc.Number(baseline) << "\" text-anchor=\"end\">";
    doc.Text(t.label) << "</text>\n";
  }
  doc << "<text transform=\"translate(16 " << area.top + area.height / 2
      << ") rotate(-90)\" text-anchor=\"middle\">";
  doc.Text(title) << "</text>\n";
}

// The traces of `panel`, clipped to its box (a pixel more above and below).
void WriteTraces(Document& doc, const WaveformPicture& picture, const PicturePanel& panel,
                 const PanelArea& area) {
  // Part of the clip path's id, which must be unique in the document, or a panel's traces could be
  // clipped to another panel's box.
  const int id = area.number + 1;
  doc << "<clipPath id=\"panel" << id << "\"><rect x=\"" << area.left << "\" y=\""
      << area.top - 1 << "\" width=\"" << area.width << "\" height=\"" << area.height + 2
      << "\"/></clipPath>\n";
  doc << "<g clip-path=\"url(#panel" << id
      << ")\" fill=\"none\" stroke-width=\"1\" stroke-linejoin=\"round\">\n";
  for (int t : panel.traces) {
    const PictureTrace& trace = picture.traces()[t];
    doc << "<path stroke=\"" << kPalette[trace.colour % kPaletteSize] << "\" d=\"";
    WriteTrace(doc, trace.envelope, area);
    doc << "\"/>\n";
    // Sends each path as it is done, so that the paths of a panel with many traces do not pile up
    // in memory.
    doc.Flush();
  }
  doc << "</g>\n";
}

// The panel's frame, with a note inside where no trace has a value.
void WriteFrame(Document& doc, const PanelArea& area) {
  if (!area.any) {
    doc << "<text x=\"" << area.left + area.width / 2 << "\" y=\"" << area.top + area.height / 2
        << "\" text-anchor=\"middle\" fill=\"#777777\">no values to draw</text>\n";
  }
  doc << "<rect x=\"" << area.left << "\" y=\"" << area.top << "\" width=\"" << area.width
      << "\" height=\"" << area.height << "\" fill=\"none\" stroke=\"#333333\"/>\n";
}

void WritePanel(Document& doc, const WaveformPicture& picture, int p,
                const std::vector<Tick>& xTicks, const AxisScale& xSpan) {
  const PicturePanel& panel = picture.panels()[p];
  const PanelArea area = PlacePanel(picture, p);
  WriteGrid(doc, area, xTicks, xSpan);
  WriteValueAxis(doc, area, panel.title);
  WriteTraces(doc, picture, panel, area);
  WriteFrame(doc, area);
  WriteLegend(doc, picture, panel, area.top);
  doc.Flush();
}

void WriteXAxis(Document& doc, const WaveformPicture& picture, const std::vector<Tick>& xTicks,
                const AxisScale& xSpan) {
  const PictureFrame& frame = picture.frame();
  // Counts at least one panel, as the layout does, so that a picture without signals still has its
  // axis where room was left for it.
  const int bottom = frame.Bottom(std::max(static_cast<int>(picture.panels().size()), 1));
  const int width = frame.right - frame.left;
  doc << "<path stroke=\"#333333\" d=\"";
  for (const Tick& t : xTicks) {
    if (!t.major) continue;
    doc << "M";
    doc.Number(frame.left + xSpan.Fraction(t.value) * width) << " " << bottom << "v4";
  }
  doc << "\"/>\n";
  // A second walk over the ticks, because the marks share one path element that must be closed
  // before any text element begins.
  for (const Tick& t : xTicks) {
    if (!t.major) continue;
    doc << "<text x=\"";
    doc.Number(frame.left + xSpan.Fraction(t.value) * width)
        << "\" y=\"" << bottom + 17 << "\" text-anchor=\"middle\">";
    doc.Text(t.label) << "</text>\n";
  }
  const PictureSignal& x = picture.setup().x;
  const AxisUnit unit = UnitOfType(x.type);
  // An x variable without a name is titled by its type.
  std::string title = x.name.empty() ? x.type : x.name;
  if (!unit.symbol.empty()) title += " (" + unit.symbol + ")";
  doc << "<text x=\"" << frame.left + width / 2 << "\" y=\"" << bottom + 36
      << "\" text-anchor=\"middle\">";
  doc.Text(title) << "</text>\n";
}

}  // namespace

void WriteSvg(const WaveformPicture& picture, const std::function<void(std::string_view)>& sink) {
  const PictureFrame& frame = picture.frame();
  const PictureSetup& setup = picture.setup();
  Document doc(sink);
  doc << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << frame.width
      << "\" height=\"" << frame.height << "\" viewBox=\"0 0 " << frame.width << " "
      << frame.height << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  std::string title = setup.title;
  // The dash is written only between two non-empty parts, so that either one alone stands without
  // it.
  if (!title.empty() && !setup.plotName.empty()) title += " \xE2\x80\x94 ";
  title += setup.plotName;
  doc << "<title>";
  doc.Text(title) << "</title>\n";
  doc << "<rect x=\"0\" y=\"0\" width=\"" << frame.width << "\" height=\"" << frame.height
      << "\" fill=\"#ffffff\"/>\n";
  doc << "<text x=\"" << frame.width / 2 << "\" y=\"22\" text-anchor=\"middle\" font-size=\"15\">";
  // Only the visible heading is cut; the title element above keeps the full text. The larger font
  // is counted at 8 pixels a character: a width of 1200 allows 1180 / 8 = 147.
  doc.Text(Fit(title, (frame.width - 20) / 8)) << "</text>\n";

  const AxisScale& xSpan = setup.xSpan;
  const int xMost = std::max((frame.right - frame.left) / kPixelsPerXTick, 2);
  // Worked out once for all panels and the x axis, so that the grid lines stand exactly above
  // their labels.
  const std::vector<Tick> xTicks = AxisTicks(xSpan, xMost, UnitOfType(setup.x.type));
  for (int p = 0; p < static_cast<int>(picture.panels().size()); ++p) {
    WritePanel(doc, picture, p, xTicks, xSpan);
  }
  WriteXAxis(doc, picture, xTicks, xSpan);
  doc << "</svg>\n";
  // Sends what follows the last panel's flush: the x axis and the closing tag.
  doc.Flush();
}

void WriteSvg(const WaveformPicture& picture, ByteWriter& out) {
  // The std::function made from this lambda lives until the call returns, which covers the
  // Document that refers to it.
  WriteSvg(picture, [&out](std::string_view piece) { out.Write(piece); });
}

// Holds the full text in memory, unlike the two forms above, which pass it on piece by piece.
std::string SvgText(const WaveformPicture& picture) {
  std::string text;
  WriteSvg(picture, [&text](std::string_view piece) { text += piece; });
  return text;
}

}  // namespace tracemill
