// The one text formatter of the program: printf-compatible, built on
// std::to_chars, never handing a format to the C library.
//
// Format texts follow printf:  %[flags][width][.precision][length]conversion
//   flags      - + space # 0
//   width      decimal digits or '*' (taken from the next int argument)
//   precision  '.' followed by decimal digits or '*'
//   length     h hh l ll L; h and hh cut an integer to a short or a char first,
//              as C converts it; the others are accepted and the value is
//              taken as the argument holds it
//   conversion d i u x X   integers
//              e E f F g G a A   doubles
//              s c   text and one character
//              %%   one percent sign
//
// Numbers print with the digits glibc's printf gives (both round correctly),
// with one difference: every e-style exponent has at least three digits, so
// "%14.6e" of 1 is " 1.000000e+000" and "%.16le" of 0 is
// "0.0000000000000000e+000". g and G use three exponent digits too when they
// choose the exponent form. inf and nan print as "inf", "-inf", "nan", "-nan"
// ("INF", "NAN" for E F G A), padded with blanks, never with zeros. A
// trusted format's unknown or unfinished directive prints as written.
//
// Three ways in:
//   Format / AppendFormat   formats the program's own (trusted) format texts;
//   FormatDouble / FormatInt   the fast path for one number with a parsed spec;
//   CompileFormat / AppendCompiled   the checked mode for format texts that
//       come from the command line: the text is parsed once against the
//       arguments the program will supply and refused before any use when it
//       asks for anything else.
#ifndef TRACEMILL_NUMBERS_FORMAT_H_
#define TRACEMILL_NUMBERS_FORMAT_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tracemill {

// One argument of a format call.
class FormatArg {
 public:
  enum class Kind { kInt, kDouble, kText, kChar };

  FormatArg(int v) : kind_(Kind::kInt), i_(v), bits_(32) {}
  FormatArg(long v) : kind_(Kind::kInt), i_(v) {}
  FormatArg(long long v) : kind_(Kind::kInt), i_(v) {}
  FormatArg(unsigned v) : kind_(Kind::kInt), i_(v), bits_(32) {}
  FormatArg(unsigned long v) : kind_(Kind::kInt), i_(static_cast<long long>(v)) {}
  FormatArg(unsigned long long v) : kind_(Kind::kInt), i_(static_cast<long long>(v)) {}
  FormatArg(double v) : kind_(Kind::kDouble), d_(v) {}
  FormatArg(char v) : kind_(Kind::kChar), i_(static_cast<unsigned char>(v)) {}
  FormatArg(const char* v) : kind_(Kind::kText), s_(v ? v : "(null)") {}
  FormatArg(std::string_view v) : kind_(Kind::kText), s_(v) {}
  FormatArg(const std::string& v) : kind_(Kind::kText), s_(v) {}

  Kind kind() const { return kind_; }
  long long AsInt() const { return kind_ == Kind::kDouble ? static_cast<long long>(d_) : i_; }
  double AsDouble() const { return kind_ == Kind::kDouble ? d_ : static_cast<double>(i_); }
  std::string_view AsText() const { return s_; }
  // 32 for int and unsigned, else 64: u, x and X print a negative int as the
  // 32-bit unsigned value C gives it.
  int bits() const { return bits_; }

 private:
  Kind kind_;
  long long i_ = 0;
  double d_ = 0.0;
  std::string_view s_;
  int bits_ = 64;
};

// A parsed conversion.
struct NumberSpec {
  char conversion = 'e';   // one of d i u x X e E f F g G a A s c
  bool left = false;       // '-'
  bool plus = false;       // '+'
  bool space = false;      // ' '
  bool alternate = false;  // '#'
  bool zero = false;       // '0'
  int width = 0;           // 0: none
  int precision = -1;      // -1: none (the conversion's default)
  int length_bits = 0;     // 16 for h, 8 for hh: integers are cut to that many bits
                           // first, as C converts them; 0: taken whole
};

// Formats `format` with `args` and appends the text to `out`. A conversion
// without an argument, or with one of another kind, prints as if given 0 or
// the empty text; surplus arguments are ignored.
void AppendFormat(std::string& out, std::string_view format, std::span<const FormatArg> args);

inline void AppendFormat(std::string& out, std::string_view format,
                         std::initializer_list<FormatArg> args) {
  AppendFormat(out, format, std::span<const FormatArg>(args.begin(), args.size()));
}

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
  std::string out;
  const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
  AppendFormat(out, format, std::span<const FormatArg>(list, sizeof...(Args)));
  return out;
}

// Fast path, for the number conversions and c. `out` must have room for
// FormattedSize(spec) characters; the number of characters written is
// returned. No terminator is written. FormatDouble given an integer
// conversion, or FormatInt a floating one, converts the value first.
constexpr std::size_t kMaxNumberChars = 1100;  // the longest %f of a double, with sign
std::size_t FormattedSize(const NumberSpec& spec);
std::size_t FormatDouble(char* out, double value, const NumberSpec& spec);
std::size_t FormatInt(char* out, long long value, const NumberSpec& spec);

// "%24.15e" of `value`, the form of every number of text raw data: the very
// characters of FormatDouble with that spec (24 of them for a finite value:
// two blanks, or a blank and the minus sign, before "d.ddd...e+ddd"), with
// the field's layout fixed in advance. Returns the length.
std::size_t FormatRawValue(char* out, double value);

// Checked mode.
enum class ArgClass { kFloating, kInteger, kText, kChar };

// A user format parsed against its arguments: literal pieces and conversions.
struct CompiledFormat {
  struct Piece {
    std::string literal;    // text printed before the conversion ("%%" already one '%')
    bool has_conversion = false;
    NumberSpec spec;
  };
  std::vector<Piece> pieces;
};

// Parses `format` for exactly the argument classes in `expected`, in order:
// it must hold one conversion per expected argument, each of a conversion
// that takes that class (kFloating: e E f F g G a A with an optional l or L;
// kInteger: d i u x X with optional h, hh, l or ll; kText: s; kChar: c), and
// nothing else but literal text and "%%". A '*' width or precision, %n, %p,
// a lone or unfinished '%', an unknown conversion, a length the class does
// not take, a width or precision above 10000, or a wrong number of
// conversions is refused: false, with a short reason in `error` (e.g. "a
// conversion other than e, E, f, F, g, G, a or A"), and `out` untouched.
bool CompileFormat(std::string_view format, std::span<const ArgClass> expected,
                   CompiledFormat* out, std::string* error);

// Prints a compiled format; `args` must match the classes it was compiled for.
void AppendCompiled(std::string& out, const CompiledFormat& format, std::span<const FormatArg> args);

}  // namespace tracemill

#endif  // TRACEMILL_NUMBERS_FORMAT_H_
