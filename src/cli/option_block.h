// The command argument and its option letters.
//
// The command argument ("-eoa") is at most 11 characters: a minus sign, the
// command letter, then option letters in any order. The option block is the
// argument followed by five underscores (-c, -t, -x) or two (-e, -m, -n);
// letters are looked for at fixed positions of the block, position 0 being
// the minus sign, and an underscore never matches a letter.
#ifndef TRACEMILL_CLI_OPTION_BLOCK_H_
#define TRACEMILL_CLI_OPTION_BLOCK_H_

#include <string>
#include <string_view>

namespace tracemill {

constexpr std::size_t kMaxCommandArgument = 11;

std::string OptionBlock(std::string_view command_argument, int underscores);

// True when `letter` stands at one of the positions first..last of `block`.
bool HasOption(const std::string& block, char letter, int first, int last);

// Interpolation letters of -e, -m, -n at positions 2 to 4, tested in the
// order l v m c d s t, the last present one winning:
// l 1, v 0, m -1, c -3, d 3, s -2, t 2; c d s t also set skipMerge.
struct InterpLetters {
  int interpMode = 0;
  int skipMerge = 0;
};
InterpLetters ParseInterpLetters(const std::string& block);

// Export letters: s (one file per sweep, 1) or t (transposed, -1) at
// positions 2 to 4; the header digit is the last digit from position 2 on
// (default 1).
struct ExportLetters {
  int sweepMode = 0;
  int headerMode = 1;
};
ExportLetters ParseExportLetters(const std::string& block);

// True when the command argument starts with '-' and `letter`.
bool IsCommand(std::string_view command_argument, char letter);

}  // namespace tracemill

#endif  // TRACEMILL_CLI_OPTION_BLOCK_H_
