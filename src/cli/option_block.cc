#include "cli/option_block.h"

namespace tracemill {

std::string OptionBlock(std::string_view command_argument, int underscores) {
  std::string block(command_argument);
  block.append(static_cast<std::size_t>(underscores), '_');
  return block;
}

bool HasOption(const std::string& block, char letter, int first, int last) {
  for (int i = first; i <= last && i < static_cast<int>(block.size()); ++i) {
    if (block[i] == letter) return true;
  }
  return false;
}

InterpLetters ParseInterpLetters(const std::string& block) {
  struct Letter {
    char letter;
    int code;
    int skip;
  };
  static constexpr Letter kLetters[] = {{'l', 1, 0},  {'v', 0, 0},  {'m', -1, 0}, {'c', -3, 1},
                                        {'d', 3, 1},  {'s', -2, 1}, {'t', 2, 1}};
  InterpLetters result;
  for (const Letter& l : kLetters) {
    if (HasOption(block, l.letter, 2, 4)) {
      result.interpMode = l.code;
      result.skipMerge = l.skip;
    }
  }
  return result;
}

ExportLetters ParseExportLetters(const std::string& block) {
  ExportLetters result;
  if (HasOption(block, 's', 2, 4)) result.sweepMode = 1;
  else if (HasOption(block, 't', 2, 4)) result.sweepMode = -1;
  for (std::size_t i = 2; i < block.size(); ++i) {
    if (block[i] >= '0' && block[i] <= '9') result.headerMode = block[i] - '0';
  }
  return result;
}

bool IsCommand(std::string_view command_argument, char letter) {
  return command_argument.size() >= 2 && command_argument[0] == '-' &&
         command_argument[1] == letter;
}

}  // namespace tracemill
