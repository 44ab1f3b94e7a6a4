// A waveform picture (look/waveform_picture.h) as an SVG document.
//
// The document is UTF-8 and says so in its XML declaration; it holds no
// script, links nothing outside itself and names only the generic font
// family sans-serif, so that any browser shows it as it is. It draws the
// title ("<title> — <plot name>"), then each panel: its grid at the ticks
// (look/axis_ticks.h; the value axis rounded out to whole ticks), its tick
// labels and axis title on the left, its traces clipped to it, its frame,
// and its legend in the column on the right; under the last panel the
// x axis's labels and its title ("<name> (<unit>)"). A trace is one path
// that runs through its envelope column by column, vertically within a
// column from the first value through the minimum and maximum (in the order
// they came) to the last: so the document's size is set by the picture's
// width and its traces, not by the number of points drawn.
#ifndef TRACEMILL_LOOK_SVG_WRITER_H_
#define TRACEMILL_LOOK_SVG_WRITER_H_

#include <functional>
#include <string>
#include <string_view>

#include "io/byte_io.h"
#include "look/waveform_picture.h"

namespace tracemill {

/// Hands the document to `sink` in pieces, in order (none larger than the
/// text of one trace).
void WriteSvg(const WaveformPicture& picture, const std::function<void(std::string_view)>& sink);

/// Writes the document to `out` (the caller closes it).
void WriteSvg(const WaveformPicture& picture, ByteWriter& out);

/// The whole document.
std::string SvgText(const WaveformPicture& picture);

}  // namespace tracemill

#endif  // TRACEMILL_LOOK_SVG_WRITER_H_
