// What a picture of a raw file's variables shows, read from the file's
// header and record: the setup that look/waveform_picture.h takes.
#ifndef TRACEMILL_LOOK_PICTURE_SETUP_H_
#define TRACEMILL_LOOK_PICTURE_SETUP_H_

#include <span>

#include "look/plot_size.h"
#include "look/waveform_picture.h"
#include "raw/raw_file_info.h"
#include "raw/raw_header.h"

namespace tracemill {

/// The setup of a picture of the variables numbered `signals` (each 1 to
/// variable_count() - 1, in the order to draw) of the plot whose header is
/// `header` and whose record `info` the clean-up pass has completed: the
/// texts of its "Title:" and "Plotname:" lines, variable 0 as x, the x span
/// from the first x to the last (logarithmic where the plot's axis is),
/// complex values, the number of sweeps, and `size`.
PictureSetup PictureSetupOf(const RawHeader& header, const RawFileInfo& info,
                            std::span<const int> signals, PlotSize size);

}  // namespace tracemill

#endif  // TRACEMILL_LOOK_PICTURE_SETUP_H_
