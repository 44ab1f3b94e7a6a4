#include "export/export_formats.h"

#include <span>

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
  if (!CompileFormat(text, std::span<const ArgClass>(), &compiled, &why)) Refuse(name, text, why);
  std::string literal;
  for (const CompiledFormat::Piece& piece : compiled.pieces) literal += piece.literal;
  return literal;
}

ValueFormat ParseValueFormat(const std::string& text) {
  static constexpr ArgClass kOneFloating[] = {ArgClass::kFloating};
  CompiledFormat compiled;
  std::string why;
  if (!CompileFormat(text, kOneFloating, &compiled, &why)) {
    // A format without any conversion prints its text for every value.
    std::string ignored;
    if (!CompileFormat(text, std::span<const ArgClass>(), &compiled, &ignored)) {
      Refuse("varfmt", text, why);
    }
  }
  ValueFormat format;
  for (const CompiledFormat::Piece& piece : compiled.pieces) {
    (format.has_conversion ? format.suffix : format.prefix) += piece.literal;
    if (piece.has_conversion) {
      format.has_conversion = true;
      format.spec = piece.spec;
    }
  }
  return format;
}

}  // namespace

ExportFormats CompileExportFormats(const std::string& varfmt, const std::string& delimfmt,
                                   const std::string& infofmt) {
  ExportFormats formats;
  formats.varfmt = varfmt;
  formats.value = ParseValueFormat(varfmt);
  formats.delimAsText = delimfmt;
  formats.delimAsFormat = LiteralFormat("delimfmt", delimfmt);
  formats.hasInfo = !infofmt.empty();
  formats.infoText = LiteralFormat("infofmt", infofmt);
  return formats;
}

void WriteNumber(ByteWriter& out, const ValueFormat& format, double value) {
  out.Write(format.prefix);
  if (format.has_conversion) {
    char* p = out.Reserve(FormattedSize(format.spec));
    out.Commit(FormatDouble(p, value, format.spec));
  }
  out.Write(format.suffix);
}

void WriteInteger(ByteWriter& out, const NumberSpec& spec, long long value) {
  char* p = out.Reserve(FormattedSize(spec));
  out.Commit(FormatInt(p, value, spec));
}

}  // namespace tracemill
