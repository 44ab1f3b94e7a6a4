/*
 * Turns the command argument into settings. OptionBlock pads the argument with underscores,
 * HasOption looks for one letter in a range of positions, and the interpolation and export parsers
 * start from defaults that the letters they find replace. ParseFormList works on the bare argument
 * instead: it strips option characters and takes what remains as the list.
 */
#include "cli/option_block.h"

namespace tracemill {

namespace {

constexpr std::size_t kMaxFormArgument = 10;

void DeleteFirst(std::string& text, bool (*match)(char)) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (match(text[i])) {
      text.erase(i, 1);
      return;
    }
  }
}

}  // namespace

std::string OptionBlock(std::string_view command_argument, int underscores) {
  std::string block(command_argument);
  block.append(static_cast<std::size_t>(underscores), '_');
  return block;
}

bool HasOption(const std::string& block, char letter, int first, int last) {
  // The size test covers blocks that end before `last`: "-e" with two underscores has positions 0
  // to 3, so a search of 2 to 4 stops after 3.
  for (int i = first; i <= last && i < static_cast<int>(block.size()); ++i) {
    if (block[i] == letter) return true;
  }
  return false;
}

InterpLetters ParseInterpLetters(const std::string& block) {
  struct Letter {
    char letter;
    Interpolation interpolation;
    bool skip;
  };
  static constexpr Letter kLetters[] = {
      {'l', Interpolation::kLinear, false},   {'v', Interpolation::kVector, false},
      {'m', Interpolation::kTwoPoint, false}, {'c', Interpolation::kTwoPoint, true},
      {'d', Interpolation::kLinear, true},    {'s', Interpolation::kTwoPoint, true},
      {'t', Interpolation::kLinear, true}};
  InterpLetters result;
  // The loop goes on after a match, so a later row overwrites both fields: "-elc" sets linear for
  // l, then two-point and skip for c.
  for (const Letter& l : kLetters) {
    if (HasOption(block, l.letter, 2, 4)) {
      result.interpolation = l.interpolation;
      result.skipMerge = l.skip;
    }
  }
  return result;
}

ExportLetters ParseExportLetters(const std::string& block) {
  ExportLetters result;
  if (HasOption(block, 's', 2, 4)) result.layout = SweepLayout::kPerSweep;
  else if (HasOption(block, 't', 2, 4)) result.layout = SweepLayout::kTransposed;
  for (std::size_t i = 2; i < block.size(); ++i) {
    if (block[i] >= '0' && block[i] <= '9') result.headerDigit = block[i] - '0';
  }
  return result;
}

std::optional<std::string> ParseFormList(std::string_view command_argument) {
  if (command_argument.size() > kMaxFormArgument) return std::nullopt;
  std::string rest(command_argument);
  // Each call removes one character at most, so a repeated letter stays in the list: "-xoodp"
  // gives "odp".
  DeleteFirst(rest, [](char c) { return c == 'o'; });
  DeleteFirst(rest, [](char c) { return c == 's'; });
  DeleteFirst(rest, [](char c) { return c == 't'; });
  DeleteFirst(rest, [](char c) { return c >= '0' && c <= '9'; });
  if (rest.size() < 3) return "rc";
  return rest.substr(2);
}

bool IsCommand(std::string_view command_argument, char letter) {
  return command_argument.size() >= 2 && command_argument[0] == '-' &&
         command_argument[1] == letter;
}

}  // namespace tracemill
