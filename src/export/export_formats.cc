/*
 * Compiles the three format arguments in turn, varfmt first, so the first bad one ends the run
 * through Refuse and the caller receives either a full ExportFormats or nothing.
 */
#include "export/export_formats.h"

#include <optional>
#include <span>
#include <utility>

#include "io/run_error.h"

namespace tracemill {

namespace {

[[noreturn]] void Refuse(std::string_view name, std::string_view text, std::string_view why) {
  Fail(kExitInputError, Format("\nERROR: Format argument %s refused: %s.\n", name, why) +
                            Format("\t\t %s: %s\n", name, text));
}

// The text a format without conversions prints.
std::string LiteralFormat(std::string_view name, const std::string& text) {
  CompiledFormat compiled;
  std::string why;
  // The empty argument list leaves a conversion nothing to print, so only literal text and "%%"
  // compile; "a%%b" yields "a%b".
  if (!CompileFormat(text, std::span<const ArgClass>(), &compiled, &why)) Refuse(name, text, why);
  std::string literal;
  for (const CompiledFormat::Piece& piece : compiled.pieces) literal += piece.literal;
  return literal;
}

ValueFormat ParseValueFormat(const std::string& text) {
  std::string why;
  if (std::optional<NumberFormat> number = NumberFormat::Compile(text, &why)) {
    return ValueFormat(std::move(*number));
  }
  // A format without any conversion prints its text for every value.
  CompiledFormat compiled;
  // Kept apart from `why`, so that a refusal reports what the number format objected to, not this
  // fallback's reason.
  std::string ignored;
  if (!CompileFormat(text, std::span<const ArgClass>(), &compiled, &ignored)) {
    Refuse("varfmt", text, why);
  }
  std::string literal;
  for (const CompiledFormat::Piece& piece : compiled.pieces) literal += piece.literal;
  return ValueFormat(std::move(literal));
}

}  // namespace

ExportFormats CompileExportFormats(const std::string& varfmt, const std::string& delimfmt,
                                   const std::string& infofmt) {
  ExportFormats formats;
  formats.varfmt = varfmt;
  formats.value = ParseValueFormat(varfmt);
  formats.delimAsText = delimfmt;
  formats.delimAsFormat = LiteralFormat("delimfmt", delimfmt);
  // Taken from the argument itself; when it is empty, WriteInfoLine writes just a line end,
  // without the five numbers.
  formats.hasInfo = !infofmt.empty();
  formats.infoText = LiteralFormat("infofmt", infofmt);
  return formats;
}

void WriteInteger(ByteWriter& out, const NumberSpec& spec, long long value) {
  // Reserves room for the spec's size first, then commits the length FormatInt returns.
  char* p = out.Reserve(FormattedSize(spec));
  out.Commit(FormatInt(p, value, spec));
}

}  // namespace tracemill
