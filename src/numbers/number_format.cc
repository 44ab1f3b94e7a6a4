/*
 * Compiles a user's format text by having CompileFormat check and split it, then folds the pieces
 * into one spec with the literal text on either side.
 */
#include "numbers/number_format.h"

#include <span>
#include <utility>

namespace tracemill {

std::optional<NumberFormat> NumberFormat::Compile(std::string_view text, std::string* error) {
  static constexpr ArgClass kOneFloating[] = {ArgClass::kFloating};
  CompiledFormat compiled;
  if (!CompileFormat(text, kOneFloating, &compiled, error)) return std::nullopt;
  // Pieces: the literal before the conversion with it, then any literal after.
  std::string prefix, suffix;
  NumberSpec spec;
  bool seen = false;
  for (CompiledFormat::Piece& piece : compiled.pieces) {
    (seen ? suffix : prefix) += piece.literal;
    if (piece.has_conversion) {
      spec = piece.spec;
      // Set only after this piece's own literal is appended, so "a%eb" gives prefix "a" and suffix
      // "b".
      seen = true;
    }
  }
  return NumberFormat(spec, std::move(prefix), std::move(suffix));
}

NumberFormat::NumberFormat(const NumberSpec& spec, std::string prefix, std::string suffix)
    : spec_(spec), printer_(spec), prefix_(std::move(prefix)), suffix_(std::move(suffix)) {}

}  // namespace tracemill
