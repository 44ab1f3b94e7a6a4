// The fields of the export's rows, worked out once per run, and a row
// written by them in place in the output's buffer.
//
// A row is literal text and numbers in turn,
//
//   lead 0, number 0, lead 1, number 1, ..., number k-1, tail
//
// where a lead joins all the text between two numbers (what varfmt prints
// after the previous number, the delimiter, what varfmt prints before the
// next one) and the tail ends the row (what varfmt prints after the last
// number, then the line end of text files, kTextLineEnd of platform/file.h,
// "\r\n" on Windows). Which numbers a row holds and which delimiter goes
// before each is the layout of data_row.h; a plan is that layout for one
// export, in one of two forms: the whole row, or the part a later sweep of
// the transposed layout adds to a line.
//
// A value equal, bit for bit, to the last one printed in its field prints as
// the same text: where a field has met such a repeat lately (within the last
// kKeepFor values printed), its text is kept and copied where the value
// repeats again, in place of printing it anew; a field whose values seldom
// repeat soon stops keeping its text.
#ifndef TRACEMILL_EXPORT_ROW_PLAN_H_
#define TRACEMILL_EXPORT_ROW_PLAN_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_formats.h"
#include "numbers/fixed_precision_printer.h"

namespace tracemill {

class RowPlan {
 public:
  // What a number of the row is: the point's index ("%8d"), a variable's
  // real or imaginary part, or a form of a column's complex value.
  enum class Source : std::uint8_t {
    kIndex,
    kReal,
    kImaginary,
    kMagnitude,
    kDecibels,
    kTotalPhase,
    kQuadrantPhase
  };

  struct Field {
    Source source = Source::kIndex;
    std::int32_t variable = 0;  // kReal, kImaginary: the variable
    std::int32_t column = 0;    // the complex forms: the column
    std::size_t lead_at = 0, lead_size = 0;  // the text before the number
    // The last value printed here, and its text where the field keeps it
    // (`keep`: the values still to print before it stops keeping).
    std::uint64_t last_bits = 0;
    int keep = 0;
    std::size_t kept_at = 0, kept_size = 0;
  };

  /// The plan of a row of the variables `columns` (entry n: the variable of
  /// column n) with the data-form letters `formList` (transient data: a
  /// leading 'i' at most) and value type `flagValType`; with
  /// `continuation`, of the part a later sweep of the transposed layout
  /// adds. `formats` must outlive the plan.
  RowPlan(std::string_view formList, std::span<const std::int32_t> columns, int flagValType,
          bool continuation, const ExportFormats& formats);

  const std::vector<Field>& fields() const { return fields_; }

  /// The most bytes Write writes.
  std::size_t MaxSize() const { return max_size_; }

  /// Writes the row of point `index` at `out`, each number the value
  /// `value_of(field)` gives, and returns its length.
  /// REQUIRES: `out` has room for MaxSize() bytes.
  template <typename ValueOf>
  std::size_t Write(char* out, std::int32_t index, ValueOf value_of);

 private:
  // The `size` bytes at `from` copied to `out`, a short text as one 16-byte
  // piece (the pool and the room hold the bytes past it); returns the end.
  char* PutText(char* out, const char* from, std::size_t size) const {
    if (size <= 16) {
      std::memcpy(out, from, 16);
    } else {
      std::memcpy(out, from, size);
    }
    return out + size;
  }
  // The same for texts of up to 32 bytes, where both sides hold 32.
  static char* CopyNumberText(char* out, const char* from, std::size_t size) {
    if (size <= 32) {
      std::memcpy(out, from, 16);
      std::memcpy(out + 16, from + 16, 16);
    } else {
      std::memcpy(out, from, size);
    }
    return out + size;
  }
  char* PrintNumber(char* out, Field& field, double value);

  // The plan's steps: `text` is the text since the last number, which the
  // next number takes as its lead.
  void CloseText(std::string& text, std::size_t* at, std::size_t* size);
  void AddNumber(std::string& text, Source source, std::int32_t variable, std::int32_t column);
  void AddValue(std::string& text, const ExportFormats& formats, Source source,
                std::int32_t variable, std::int32_t column);
  // A complex column's fields by the data-form letters; `delimited`: its
  // first field has a delimiter before it.
  void AddComplexFields(std::string& text, std::string_view formList, std::int32_t v,
                        std::int32_t column, bool delimited, const ExportFormats& formats);
  // The room of a row and the slots of kept texts.
  void MakeRoom();

  static constexpr int kKeepFor = 16;
  static std::size_t PrintIndex(char* out, std::int32_t index);

  std::vector<Field> fields_;
  std::string texts_;  // the leads and the tail, each padded to 16-byte pieces
  std::size_t tail_at_ = 0, tail_size_ = 0;
  const FixedPrecisionPrinter* printer_ = nullptr;  // null: the format prints no number
  std::vector<char> kept_;  // the kept texts, one slot per field
  std::size_t max_size_ = 0;
};

// ---- implementation ----

inline char* RowPlan::PrintNumber(char* out, Field& field, double value) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  char* const kept = kept_.data() + field.kept_at;
  if (bits == field.last_bits) {
    field.keep = kKeepFor;
    if (field.kept_size != 0) return CopyNumberText(out, kept, field.kept_size);
  } else if (field.keep > 0) {
    --field.keep;
  }
  const std::size_t size = printer_->Print(out, value);
  if (field.keep > 0) {
    CopyNumberText(kept, out, size);
    field.kept_size = size;
  } else {
    field.kept_size = 0;
  }
  field.last_bits = bits;
  return out + size;
}

template <typename ValueOf>
std::size_t RowPlan::Write(char* out, std::int32_t index, ValueOf value_of) {
  char* p = out;
  for (Field& field : fields_) {
    p = PutText(p, texts_.data() + field.lead_at, field.lead_size);
    if (field.source == Source::kIndex) {
      p += PrintIndex(p, index);
    } else {
      p = PrintNumber(p, field, value_of(field));
    }
  }
  p = PutText(p, texts_.data() + tail_at_, tail_size_);
  return static_cast<std::size_t>(p - out);
}

}  // namespace tracemill

#endif  // TRACEMILL_EXPORT_ROW_PLAN_H_
