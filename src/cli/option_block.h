// The command argument and its option letters.
//
// The command argument ("-eoa") is at most 11 characters: a minus sign, the
// command letter, then option letters in any order. The option block is the
// argument followed by five underscores (-c, -t, -x) or two (-e, -m, -n);
// letters are looked for at fixed positions of the block, position 0 being
// the minus sign, and an underscore never matches a letter.
#ifndef TRACEMILL_CLI_OPTION_BLOCK_H_
#define TRACEMILL_CLI_OPTION_BLOCK_H_

#include <optional>
#include <string>
#include <string_view>

#include "export/sweep_layout.h"
#include "interp/interpolate_point.h"

namespace tracemill {

constexpr std::size_t kMaxCommandArgument = 11;

/// The option block of `command_argument`.
std::string OptionBlock(std::string_view command_argument, int underscores);

/// True when `letter` stands at one of the positions first..last of `block`.
bool HasOption(const std::string& block, char letter, int first, int last);

// Interpolation letters of -e, -m, -n at positions 2 to 4, tested in the
// order l v m c d s t, the last present one winning: l and d linear, v the
// vector mode, m, c and s the two-point line; c d s t also skip the merge.
struct InterpLetters {
  Interpolation interpolation = Interpolation::kVector;
  bool skipMerge = false;
};
/// The interpolation letters of `block`.
InterpLetters ParseInterpLetters(const std::string& block);

// Export letters: s (one file per sweep) or t (transposed) at positions 2
// to 4, s winning; the header digit is the last digit from position 2 on
// (default 1).
struct ExportLetters {
  SweepLayout layout = SweepLayout::kSequence;
  int headerDigit = 1;
};
/// The export letters of `block`.
ExportLetters ParseExportLetters(const std::string& block);

/// The export's data-form list: the command argument without its first 'o',
/// first 's', first 't' and first digit, and without "-x": "-xot1dp" -> "dp",
/// "-xidp" -> "idp"; nothing left gives "rc". None for an argument of more
/// than 10 characters ("-x" and at most 8 letters).
std::optional<std::string> ParseFormList(std::string_view command_argument);

/// True when the command argument starts with '-' and `letter`.
bool IsCommand(std::string_view command_argument, char letter);

}  // namespace tracemill

#endif  // TRACEMILL_CLI_OPTION_BLOCK_H_
