// Which variable each export column shows, and the data forms of complex
// signals.
//
// Names: the k-th variable line of the header (raw/raw_header.h; a line
// without any word is none) names variable k with the word after its number
// ("%ld %s"); a line that does not scan, or a missing line, leaves its
// variable without a name (an empty entry), and such a variable is found by
// number only.
//
// Signals, in order, one column each:
//   "3", "007", "5x"  a variable number: the leading decimal digits
//   "V(out)"          the lowest variable whose name is exactly this text;
//                     when none is, the one variable whose name is this text
//                     but for the case of its letters (v(out)); none or
//                     several such: no match
//   "*"               every variable in file order; it replaces the columns
//                     of the signals before it, and the signals after it are
//                     not looked at
// Data-form list: the letters of the data forms of complex signals
// (data_row.h), taken from the command argument (cli/command_args.h).
//
// Every refusal throws its message, exit code 1.
#ifndef TRACEMILL_EXPORT_VARIABLE_TABLE_H_
#define TRACEMILL_EXPORT_VARIABLE_TABLE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "raw/raw_file_info.h"
#include "workspace/work_space.h"

namespace tracemill {

// The names of all noVariables variables, from the cleaned work copy.
std::vector<std::string> ReadVariableNames(const WorkSpace& space, const std::string& work_file,
                                           const RawFileInfo& info);

struct VariablesTable {
  std::string formList;               // the data-form letters
  std::vector<std::int32_t> varTable;  // entry n: the variable of column n
  std::int32_t noColumns = 0;
};

/// The columns of `signals` among the variables of `info` named `varNames`,
/// with the data-form list; a missing list (a command argument too long to
/// hold one) is refused first, then more than four signals per variable, then
/// each signal that is too long, names no variable or numbers none.
VariablesTable BuildVariablesTable(const RawFileInfo& info,
                                   const std::optional<std::string>& formList,
                                   const std::vector<std::string>& signals,
                                   const std::vector<std::string>& varNames);

/// The variable that one signal other than "*" names or numbers among the
/// variables named `varNames` (see above): a number as its leading digits
/// give it, whether or not a variable has it; -1 for a name that matches no
/// variable.
long long LookUpSignal(std::string_view signal, const std::vector<std::string>& varNames);

}  // namespace tracemill

#endif  // TRACEMILL_EXPORT_VARIABLE_TABLE_H_
