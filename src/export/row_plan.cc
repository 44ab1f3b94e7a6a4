#include "export/row_plan.h"

#include "numbers/decimal_digits.h"
#include "numbers/format.h"
#include "numbers/little_endian.h"
#include "platform/file.h"
#include "raw/raw_file_info.h"

namespace tracemill {

namespace {

constexpr NumberSpec kIndexFormat{'d', false, false, false, false, false, 8, -1, 0};
constexpr std::size_t kIndexRoom = 32;
constexpr std::size_t kPiece = 16;

std::size_t RoundToPiece(std::size_t n) { return (n + kPiece - 1) / kPiece * kPiece; }

}  // namespace

RowPlan::RowPlan(std::string_view formList, std::span<const std::int32_t> columns,
                 int flagValType, bool continuation, const ExportFormats& formats) {
  const NumberFormat* number = formats.value.number();
  if (number != nullptr) printer_ = &number->printer();
  const bool indexed = !formList.empty() && formList[0] == 'i';

  std::string text;  // the text since the last number; a number closes it as its lead
  if (indexed && !continuation) AddNumber(text, Source::kIndex, 0, 0);
  // A continuation always follows fields of earlier sweeps, so every field
  // it writes gets its delimiter.
  for (std::size_t n = 0; n < columns.size(); ++n) {
    const std::int32_t v = columns[n];
    const std::int32_t column = static_cast<std::int32_t>(n);
    if (flagValType == kValComplex && v != 0) {
      AddComplexFields(text, formList, v, column, n > 0 || continuation, formats);
      continue;
    }
    // One field: the real value; a continuation has no x axis.
    const bool writes_value = !(continuation && v == 0);
    if (n > 0 || (indexed && !continuation) || (continuation && writes_value)) {
      text += formats.delimAsFormat;
    }
    if (writes_value) AddValue(text, formats, Source::kReal, v, column);
  }
  text += kTextLineEnd;
  CloseText(text, &tail_at_, &tail_size_);
  MakeRoom();
}

void RowPlan::CloseText(std::string& text, std::size_t* at, std::size_t* size) {
  *at = texts_.size();
  *size = text.size();
  texts_ += text;
  texts_.append(RoundToPiece(text.size()) - text.size() + kPiece, '\0');
  text.clear();
}

void RowPlan::AddNumber(std::string& text, Source source, std::int32_t variable,
                        std::int32_t column) {
  Field field;
  field.source = source;
  field.variable = variable;
  field.column = column;
  CloseText(text, &field.lead_at, &field.lead_size);
  fields_.push_back(field);
}

void RowPlan::AddValue(std::string& text, const ExportFormats& formats, Source source,
                       std::int32_t variable, std::int32_t column) {
  // A value in varfmt: its number between varfmt's texts, or varfmt's text
  // alone.
  const NumberFormat* number = formats.value.number();
  if (number == nullptr) {
    text += formats.value.literal();
    return;
  }
  text += number->prefix();
  AddNumber(text, source, variable, column);
  text += number->suffix();
}

void RowPlan::AddComplexFields(std::string& text, std::string_view formList, std::int32_t v,
                               std::int32_t column, bool delimited, const ExportFormats& formats) {
  // One field per data-form letter; any other letter than these is an empty
  // field, only its delimiter.
  for (std::size_t j = 0; j < formList.size(); ++j) {
    const char letter = formList[j];
    if (letter == 'i') continue;
    if (delimited || j > 0) text += formats.delimAsText;
    switch (letter) {
      case 'a': AddValue(text, formats, Source::kMagnitude, v, column); break;
      case 'c': AddValue(text, formats, Source::kImaginary, v, column); break;
      case 'd': AddValue(text, formats, Source::kDecibels, v, column); break;
      case 'p': AddValue(text, formats, Source::kTotalPhase, v, column); break;
      case 'q': AddValue(text, formats, Source::kQuadrantPhase, v, column); break;
      case 'r': AddValue(text, formats, Source::kReal, v, column); break;
      default: break;
    }
  }
}

void RowPlan::MakeRoom() {
  // Every text and number with a piece to spare; a slot per field for its
  // kept text.
  const std::size_t number_room = printer_ != nullptr ? printer_->MaxSize() : 0;
  const std::size_t slot = RoundToPiece(number_room) + 2 * kPiece;
  max_size_ = tail_size_ + kPiece;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    Field& field = fields_[i];
    max_size_ += field.lead_size + kPiece;
    max_size_ += (field.source == Source::kIndex ? kIndexRoom : number_room) + 2 * kPiece;
    field.kept_at = i * slot;
  }
  kept_.assign(fields_.size() * slot, '\0');
}

std::size_t RowPlan::PrintIndex(char* out, std::int32_t index) {
  if (index >= 0 && index < static_cast<std::int32_t>(kPowersOfTenU64[8])) {
    // Eight places: the digits, blanks where the word has leading zeros.
    int count = 1;
    while (count < 8 && static_cast<std::uint64_t>(index) >= kPowersOfTenU64[count]) ++count;
    const std::uint64_t digits = EightDigitsWord(static_cast<std::uint32_t>(index));
    const std::uint64_t leading = count == 8 ? 0 : ~std::uint64_t{0} >> (8 * count);
    StoreLittle(out, (digits & ~leading) | (0x2020202020202020ULL & leading));
    return 8;
  }
  return FormatInt(out, index, kIndexFormat);
}

}  // namespace tracemill
