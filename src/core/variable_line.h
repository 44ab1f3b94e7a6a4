// Rewriting the lines of a header's variables section.
//
// A variable line holds three words: index, name, type ("1 V(out) voltage");
// further words are ignored. A rebuilt line has the tab form
// "\t<index>\t<name>\t<type>".
#ifndef TRACEMILL_CORE_VARIABLE_LINE_H_
#define TRACEMILL_CORE_VARIABLE_LINE_H_

#include <string>
#include <string_view>

namespace tracemill {

// Rebuilds `line` in the tab form from its first three words; a fourth and
// further words are dropped.
void RebuildVariableLine(std::string& line);

// Puts `extension` into the variable's name and rebuilds the line: before the
// name's first ':', else before its first ')', else at its end. With the
// extension _1: V(out) -> V(out_1), Ix(u1:2) -> Ix(u1_1:2), time -> time_1.
void ExtendVariableLine(std::string& line, std::string_view extension);

// Rebuilds the line with a new index text in place of the old index.
void RenumberVariableLine(std::string& line, std::string_view new_index);

// For a "Backannotation:" line to which `extension` has been appended: moves
// the extension from the end of the line to right after the line's second
// word. Does nothing with an empty extension or when there is no second word.
void ExtendBackannotationLine(std::string& line, std::string_view extension);

// The name with `extension` put in by the rule of ExtendVariableLine.
std::string ExtendedName(std::string_view name, std::string_view extension);

}  // namespace tracemill

#endif  // TRACEMILL_CORE_VARIABLE_LINE_H_
