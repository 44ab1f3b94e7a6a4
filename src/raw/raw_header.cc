/*
 * Splits a header into lines classified by their first word and by whether the variables section
 * is open. HeaderParser delivers them one at a time, each valid until the next call of Next.
 * RawHeader::Parse runs a parser to its end and stores the text in one string with offsets, from
 * which the lookups build their views. Those views last only until the header is parsed again or
 * destroyed.
 */
#include "raw/raw_header.h"

#include <algorithm>

#include "io/line_reader.h"
#include "raw/header_keywords.h"

namespace tracemill {

void ApplyHeaderFields(const HeaderLine& line, RawFileInfo& info) {
  if (line.kind == HeaderLineKind::kKeyword) {
    ApplyHeaderKeyword(line.word, line.text, info);
  } else if (line.kind == HeaderLineKind::kMarker) {
    info.binary = line.word == "Binary:" ? 1 : 0;
  } else if (line.kind == HeaderLineKind::kVariable && line.variable == 0) {
    // Lines are applied in order, so "grid=3" here overrides a "linear" from an earlier "Flags:"
    // line.
    ApplyXAxisLine(line.text, info);
  }
}

// ---- HeaderParser ----

HeaderParser::HeaderParser(ByteReader& in, long line_limit) : in_(in), line_limit_(line_limit) {}

bool HeaderParser::Next() {
  // Once the end is known nothing more is read, which leaves the data behind a marker for the
  // caller.
  if (end_ != HeaderEnd::kOpen) return false;
  const bool at_end = ReadLine(in_, text_);
  // Only an empty read at the end is no line. Text without a final line end is still returned,
  // with the end noted below.
  if (at_end && text_.empty()) {
    end_ = HeaderEnd::kEndOfFile;
    line_ = HeaderLine{};
    return false;
  }
  ++lines_;
  line_.text = text_;
  line_.word = FirstWord(text_);
  line_.variable = -1;
  const std::string_view word = line_.word;
  if (word.empty()) {
    line_.kind = HeaderLineKind::kNoWord;
  } else if (IsDataMarker(word)) {
    // Tested before the variables section, which the marker closes; otherwise "Binary:" would
    // count as a variable.
    line_.kind = HeaderLineKind::kMarker;
    in_variables_ = false;
  } else if (in_variables_) {
    line_.kind = HeaderLineKind::kVariable;
    line_.variable = variables_++;
  } else {
    line_.kind = HeaderLineKind::kKeyword;
    // Set after this line has its kind, so "Variables:" itself stays a keyword and the section
    // starts with the next line.
    if (word == "Variables:") in_variables_ = true;
  }
  // The limit goes before the marker: a marker line beyond it ends the header as kLineLimit,
  // though the line is still returned.
  if (line_limit_ != kNoLineLimit && lines_ > line_limit_) {
    end_ = HeaderEnd::kLineLimit;
  } else if (line_.kind == HeaderLineKind::kMarker) {
    end_ = HeaderEnd::kMarker;
  } else if (at_end) {
    end_ = HeaderEnd::kEndOfFile;
  }
  return true;
}

// ---- RawHeader ----

HeaderEnd RawHeader::Parse(ByteReader& in, long line_limit) {
  text_.clear();
  lines_.clear();
  keyword_lines_.clear();
  variable_lines_.clear();
  HeaderParser parser(in, line_limit);
  while (parser.Next()) {
    const HeaderLine& line = parser.line();
    const std::size_t i = lines_.size();
    if (line.kind == HeaderLineKind::kKeyword) keyword_lines_.push_back(i);
    if (line.kind == HeaderLineKind::kVariable) variable_lines_.push_back(i);
    const std::size_t word_begin =
        line.word.empty() ? 0 : static_cast<std::size_t>(line.word.data() - line.text.data());
    // Offsets rather than views, because text_ may move as it grows. Its size is taken before the
    // line is appended and so is where the line begins.
    lines_.push_back({text_.size(), static_cast<std::uint32_t>(line.text.size()),
                      static_cast<std::uint32_t>(word_begin),
                      static_cast<std::uint32_t>(line.word.size()), line.kind, line.variable});
    text_ += line.text;
  }
  end_ = parser.end();
  return end_;
}

HeaderLine RawHeader::line(std::size_t i) const {
  const Entry& e = lines_[i];
  const std::string_view text = std::string_view(text_).substr(e.begin, e.length);
  return {text, text.substr(e.word_begin, e.word_length), e.kind, e.variable};
}

std::size_t RawHeader::FindKeyword(std::string_view keyword, std::size_t from) const {
  auto i = std::lower_bound(keyword_lines_.begin(), keyword_lines_.end(), from);
  for (; i != keyword_lines_.end(); ++i) {
    if (line(*i).word == keyword) return *i;
  }
  return size();
}

std::string_view RawHeader::KeywordText(std::string_view keyword) const {
  const std::size_t at = FindKeyword(keyword);
  if (at == size()) return {};
  std::string_view rest = AfterWord(line(at).text, 0);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  return rest;
}

HeaderVariable RawHeader::variable(std::size_t k) const {
  HeaderVariable v;
  // k counts variable lines from 0, whatever index they state, and must be below their number.
  v.line = variable_lines_[k];
  const std::string_view text = line(v.line).text;
  // The first three words and the rest from the fourth on, in one pass.
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::string_view* words[] = {&v.index, &v.name, &v.type};
  std::size_t i = 0;
  for (std::string_view* word : words) {
    while (i < text.size() && blank(text[i])) ++i;
    // On a short line the start stays at the end of the text, so missing words become empty views.
    const std::size_t start = i;
    while (i < text.size() && !blank(text[i])) ++i;
    *word = text.substr(start, i - start);
  }
  while (i < text.size() && blank(text[i])) ++i;
  v.further = text.substr(i);
  return v;
}

void RawHeader::ApplyFields(RawFileInfo& info) const {
  // Nothing is reset first: fields that no line sets keep the values they came with.
  for (std::size_t i = 0; i < size(); ++i) ApplyHeaderFields(line(i), info);
}

}  // namespace tracemill
