/*
 * Builds each rewritten line as a fresh string from words that NthWord picks, counting from 0,
 * then assigns it over the old line.
 */
#include "core/variable_line.h"

#include "core/line_reader.h"

namespace tracemill {

namespace {

std::string TabForm(std::string_view index, std::string_view name, std::string_view type) {
  std::string out;
  out.reserve(index.size() + name.size() + type.size() + 3);
  out += '\t';
  out += index;
  out += '\t';
  out += name;
  out += '\t';
  out += type;
  return out;
}

}  // namespace

std::string ExtendedName(std::string_view name, std::string_view extension) {
  // A ':' wins even when a ')' stands before it; npos must become the name's size before substr
  // uses it.
  std::size_t at = name.find(':');
  if (at == std::string_view::npos) at = name.find(')');
  if (at == std::string_view::npos) at = name.size();
  std::string out(name.substr(0, at));
  out += extension;
  out += name.substr(at);
  return out;
}

void RebuildVariableLine(std::string& line) {
  // TabForm copies the words before the assignment overwrites the text they may point into.
  line = TabForm(NthWord(line, 0), NthWord(line, 1), NthWord(line, 2));
}

void ExtendVariableLine(std::string& line, std::string_view extension) {
  line = TabForm(NthWord(line, 0), ExtendedName(NthWord(line, 1), extension), NthWord(line, 2));
}

void RenumberVariableLine(std::string& line, std::string_view new_index) {
  line = TabForm(new_index, NthWord(line, 1), NthWord(line, 2));
}

void ExtendBackannotationLine(std::string& line, std::string_view extension) {
  if (extension.empty() || line.size() < extension.size()) return;
  // With _1, "Backannotation: u1 x_1" becomes "Backannotation: u1_1 x": body drops the tail, and
  // the insertion point is 16 + 2 = 18.
  std::string body = line.substr(0, line.size() - extension.size());
  std::string_view second = NthWord(body, 1);
  if (second.empty()) return;
  // The second word itself, not an earlier match inside the keyword.
  std::size_t at = static_cast<std::size_t>(second.data() - body.data()) + second.size();
  body.insert(at, extension);
  line = body;
}

}  // namespace tracemill
