// The size of a picture in pixels, as the user writes it: "1200x600", width
// and height as whole decimal numbers joined by 'x' (or 'X'), nothing else.
// Each must be at least 320 by 200, so that the axes and their labels fit,
// and at most 16000.
#ifndef TRACEMILL_LOOK_PLOT_SIZE_H_
#define TRACEMILL_LOOK_PLOT_SIZE_H_

#include <string_view>

namespace tracemill {

/// The environment variable that sets the size of a picture.
inline constexpr const char* kPlotSizeVariable = "TRACEMILL_PLOT_SIZE";

struct PlotSize {
  int width = 1200;
  int height = 600;
};

/// The size `text` gives; an empty text gives the default 1200x600. Any
/// other text fails the run (RunError, exit code 4) with
/// "\nERROR: Not a plot size:>>>text<<< (width x height in pixels, from
/// 320x200 to 16000x16000, such as 1200x600)\n".
PlotSize ParsePlotSize(std::string_view text);

}  // namespace tracemill

#endif  // TRACEMILL_LOOK_PLOT_SIZE_H_
