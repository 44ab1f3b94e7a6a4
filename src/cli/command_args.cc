/*
 * Turns the argv of each command into its options struct, or ends in FailUsage. A parser first has
 * CheckLine confirm the argument count and the command letter, which guarantees that the argv
 * indexes used afterwards exist. It then reads the option letters out of argv[1] and copies the
 * remaining arguments by position. Numeric arguments must be numbers from first to last character,
 * so a typing mistake is refused rather than half read.
 */
#include "cli/command_args.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "cli/option_block.h"
#include "io/run_error.h"
#include "numbers/format.h"
#include "numbers/number_text.h"
#include "platform/environment.h"

namespace tracemill {

namespace {

// Refuses a command line of another command or of the wrong length.
void CheckLine(bool count_fits, char** argv, char letter) {
  // The count is tested first, so argv[1] is looked at only when the line has the right length.
  if (!count_fits || !IsCommand(argv[1], letter)) FailUsage();
}

[[noreturn]] void FailNotANumber(const char* text) {
  FailUsage(Format("\nERROR: Not a number:>>>%s<<<\n", text));
}

// Unlike std::isdigit, this does not depend on the locale and is defined for negative char values.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A whole decimal number: an optional sign, then digits, and nothing else;
// beyond the range of long long it saturates.
long long WholeNumber(const char* text) {
  const char* p = text;
  if (*p == '+' || *p == '-') ++p;
  // Refuses an empty text, a lone sign and a leading blank, none of which has a digit here.
  if (!IsDigit(*p)) FailNotANumber(text);
  while (IsDigit(*p)) ++p;
  // The digits must run to the end: "12x" stops at the x and "1.5" at the point, and both are
  // refused.
  if (*p != '\0') FailNotANumber(text);
  long long v = 0;
  ScanLong(text, p, &v);
  return v;
}

// A whole decimal number held in 32 bits: beyond them it saturates.
int WholeCount(const char* text) {
  // The limits are compared in long long, before the cast could lose bits: 3000000000 becomes
  // 2147483647 and -3000000000 becomes -2147483648.
  const long long v = WholeNumber(text);
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<int>(v);
}

// A finite number as "%le" reads it, from the whole text.
double RealNumber(const char* text) {
  const char* end = text + std::strlen(text);
  double v = 0.0;
  // The scan must reach the end of the text, so "1.5x" fails; the second test refuses infinities
  // and NaN.
  if (ScanDouble(text, end, &v) != end || !std::isfinite(v)) FailNotANumber(text);
  return v;
}

DataForm FormOf(const std::string& block, int last) {
  return HasOption(block, 'a', 2, last) ? DataForm::kAscii : DataForm::kBinary;
}

}  // namespace

void FailUsage(const std::string& message) { Fail(kExitUsage, message); }

ConvertOptions ParseConvertArguments(int argc, char** argv) {
  CheckLine(argc == 4, argv, 'c');
  const std::string block = OptionBlock(argv[1], 5);
  ConvertOptions options;
  options.source = argv[2];
  options.destination = argv[3];
  options.form = FormOf(block, 5);
  options.zeroOffset = HasOption(block, 'z', 2, 5);
  options.perSweep = HasOption(block, 's', 2, 5);
  options.wide = HasOption(block, 'w', 2, 5);
  options.overwrite = HasOption(block, 'o', 2, 5);
  return options;
}

EqualizeOptions ParseEqualizeArguments(int argc, char** argv) {
  // After stepnum there may be nothing (argc 5), an extension (6), a range (7), or an extension
  // and a range (8).
  CheckLine(argc >= 5 && argc <= 8, argv, 'e');
  const std::string block = OptionBlock(argv[1], 2);
  EqualizeOptions options;
  options.source = argv[2];
  options.destination = argv[3];
  options.form = FormOf(block, 4);
  options.wide = HasOption(block, 'w', 2, 4);
  options.interpolation = ParseInterpLetters(block).interpolation;
  options.overwrite = HasOption(block, 'o', 2, 4);
  options.stepnum = WholeCount(argv[4]);
  // The extension stands fifth when the count of what follows stepnum is
  // odd; a range is the last two.
  if (argc == 6 || argc == 8) options.extension = argv[5];
  // Counting from the end lets one pair of indexes serve both cases: with argc 7 the range is
  // argv[5] and argv[6], with argc 8 it is argv[6] and argv[7].
  if (argc >= 7) {
    options.rangeGiven = true;
    options.rangeStart = RealNumber(argv[argc - 2]);
    options.rangeEnd = RealNumber(argv[argc - 1]);
  }
  return options;
}

LookOptions ParseLookArguments(int argc, char** argv) {
  CheckLine(argc >= 5, argv, 'g');
  const std::string_view command = argv[1];
  LookOptions options;
  options.source = argv[2];
  options.destination = argv[3];
  options.overwrite = HasOption(std::string(command), 'o', 2, static_cast<int>(kMaxCommandArgument));
  // The digits, at most nine in an argument of eleven characters, fit.
  std::int32_t plot = 0;
  // Tells a plot number of 0, which is an error, from no number at all, which means plot 1.
  bool digits = false;
  // Digits are gathered wherever they stand after the first two characters and letters are
  // skipped: "12o" gives 1, then 1 * 10 + 2 = 12, and so does "1o2".
  for (const char c : command.substr(2)) {
    if (!IsDigit(c)) continue;
    plot = plot * 10 + (c - '0');
    digits = true;
  }
  if (digits && plot == 0) {
    FailUsage(Format("\nERROR: Plots are numbered from 1:>>>%s<<<\n", command));
  }
  options.plot = digits ? plot : 1;
  std::string size;
  EnvironmentValue(kPlotSizeVariable, &size);
  options.size = ParsePlotSize(size);
  // The signals are all the arguments from the fifth on; the check for argc >= 5 ensures at least
  // one.
  options.signals.assign(argv + 4, argv + argc);
  return options;
}

InfoOptions ParseInfoArguments(int argc, char** argv) {
  CheckLine(argc == 3, argv, 'i');
  InfoOptions options;
  options.source = argv[2];
  options.listVariables = HasOption(argv[1], 'v', 2, static_cast<int>(kMaxCommandArgument));
  return options;
}

namespace {

// The letter serves only to check the line. The returned options do not record whether it was 'm'
// or 'n', so the caller has to remember which merge to run.
MergeOptions ParseMergeLine(int argc, char** argv, char command) {
  CheckLine(argc == 7, argv, command);
  const std::string block = OptionBlock(argv[1], 2);
  // The same letters decide both the interpolation and skipMerge, so they are parsed once and used
  // for two fields.
  const InterpLetters letters = ParseInterpLetters(block);
  MergeOptions options;
  options.source1 = argv[2];
  options.source2 = argv[3];
  options.destination = argv[4];
  options.extension1 = argv[5];
  options.extension2 = argv[6];
  options.form = FormOf(block, 4);
  options.wide = HasOption(block, 'w', 2, 4);
  options.interpolation = letters.interpolation;
  options.skipMerge = letters.skipMerge;
  options.overwrite = HasOption(block, 'o', 2, 4);
  return options;
}

}  // namespace

MergeOptions ParseMergeArguments(int argc, char** argv) { return ParseMergeLine(argc, argv, 'm'); }

MergeOptions ParseNMergeArguments(int argc, char** argv) { return ParseMergeLine(argc, argv, 'n'); }

// One command covers both directions: join is set by the letter 'j', and without it the options
// ask for a split.
PlotsOptions ParsePlotsArguments(int argc, char** argv) {
  CheckLine(argc == 4, argv, 'p');
  const std::string block = OptionBlock(argv[1], 5);
  PlotsOptions options;
  options.source = argv[2];
  options.destination = argv[3];
  options.form = FormOf(block, 5);
  options.join = HasOption(block, 'j', 2, 5);
  options.overwrite = HasOption(block, 'o', 2, 5);
  return options;
}

TextToRawOptions ParseTextToRawArguments(int argc, char** argv) {
  CheckLine(argc >= 4, argv, 't');
  const std::string block = OptionBlock(argv[1], 5);
  TextToRawOptions options;
  options.source = argv[2];
  options.destination = argv[3];
  options.form = FormOf(block, 5);
  options.zeroOffset = HasOption(block, 'z', 2, 5);
  options.wide = HasOption(block, 'w', 2, 5);
  options.overwrite = HasOption(block, 'o', 2, 5);
  // The count is optional, and without it both fields keep their defaults. WholeNumber saturates,
  // so copies can differ from what was typed, while copiesText holds the argument as given.
  if (argc >= 5) {
    options.copies = WholeNumber(argv[4]);
    options.copiesText = argv[4];
  }
  return options;
}

ExportOptions ParseExportArguments(int argc, char** argv) {
  // Eight arguments is the least that leaves one signal in argv[7].
  CheckLine(argc >= 8, argv, 'x');
  const std::string block = OptionBlock(argv[1], 5);
  const ExportLetters letters = ParseExportLetters(block);
  ExportOptions options;
  options.source = argv[2];
  options.destination = argv[3];
  options.layout = letters.layout;
  options.headerDigit = letters.headerDigit;
  options.overwrite = HasOption(block, 'o', 2, 4);
  // Takes the whole argument, not the block that the other letters are read from.
  options.formList = ParseFormList(argv[1]);
  options.commandArgument = argv[1];
  // An empty argument selects the default, so a caller can skip a format and still give the later
  // ones. With "%14.6e", 1.5 prints as 1.500000e+00 after two blanks. infofmt has no such default
  // and is passed on even when empty.
  options.varfmt = argv[4][0] != '\0' ? argv[4] : "%14.6e";
  options.delimfmt = argv[5][0] != '\0' ? argv[5] : " ";
  options.infofmt = argv[6];
  options.signals.assign(argv + 7, argv + argc);
  return options;
}

}  // namespace tracemill
