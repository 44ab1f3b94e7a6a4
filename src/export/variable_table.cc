/*
 * Turns the signals asked for on the command line into the variable numbers that the export
 * columns show. ReadVariableNames collects the names from the header of a work file, and
 * BuildVariablesTable takes that list and resolves each signal through LookUpSignal, either by
 * number or by name. The position in the name list is the variable number throughout, so nameless
 * variables keep an empty entry instead of being left out. Refusals end in helpers that do not
 * return, which lets the code after each check rely on it.
 */
#include "export/variable_table.h"

#include <limits>
#include <string_view>

#include "io/byte_io.h"
#include "io/line_reader.h"
#include "io/run_error.h"
#include "numbers/format.h"
#include "numbers/number_text.h"
#include "raw/raw_header.h"
#include "workspace/work_space.h"

namespace tracemill {

namespace {

// A signal has to be shorter than this: 79 characters pass, 80 are refused.
constexpr std::size_t kMaxSignalChars = 80;

// ---- names ----

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The word after the number of a variable line; empty when the line does not
// scan as "%ld %s".
std::string NameOnLine(std::string_view line) {
  const char* end = line.data() + line.size();
  long long number = 0;
  const char* p = ScanLong(line.data(), end, &number);
  if (p == nullptr) return {};
  while (p < end && IsBlank(*p)) ++p;
  // For "3 V(out) voltage" the word runs from V to the blank before "voltage". When nothing
  // follows the number, start and p both stand at the end and the name is empty.
  const char* start = p;
  while (p < end && !IsBlank(*p)) ++p;
  return std::string(start, p);
}

// ---- refusals ----

[[noreturn]] void FailFormList() {
  Fail(kExitInputError,
       "ERROR: Complex data type's list is wrong, Use -x[d][a][p][r][c].\n\n"
       "               Example: -xaprc | -xa | -xrc ...\n\n");
}

[[noreturn]] void FailTooMany() {
  Fail(kExitInputError,
       "ERROR: BuildVariablesTable(): Too many variables defined.\n"
       "       Maximum is four times the number of variable sin raw file.\n\n\n");
}

[[noreturn]] void FailNameLength(std::string_view signal) {
  Fail(kExitInputError,
       Format("\nERROR: BuildVariablesTable(): Variable's name longer than %d characters.",
              static_cast<int>(kMaxSignalChars)) +
           Format("\t\t Variable: %s\n", signal));
}

[[noreturn]] void FailNoMatch(std::string_view signal) {
  Fail(kExitInputError,
       Format("\n%s\n", "ERROR: BuildVariablesTable(): Variable's name doesn't match!") +
           Format("\t\t Variable: %s\n", signal));
}

[[noreturn]] void FailOutOfRange(long long number) {
  Fail(kExitInputError, "ERROR: BuildVariablesTable(): Variable's number is out of range.\n" +
                            Format("\t\t Variable: %ld\n", number) +
                            "       Check Voltrix rawfile for vaild variable's number\n\n\n");
}

// The number formed by the leading digits of `signal`; beyond the range of
// long long it stays at the largest value.
long long LeadingNumber(std::string_view signal) {
  long long number = 0;
  for (char c : signal) {
    if (c < '0' || c > '9') break;
    const int digit = c - '0';
    // Tested before multiplying, so the product below cannot overflow. With 922337203685477580 so
    // far, a digit 7 still fits and gives exactly the largest value, while a digit 8 returns that
    // value from here.
    if (number > (std::numeric_limits<long long>::max() - digit) / 10) {
      return std::numeric_limits<long long>::max();
    }
    number = number * 10 + digit;
  }
  return number;
}

// Folds ASCII letters only, whatever the locale; other bytes compare as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// The lowest variable named exactly `signal`; else the one variable whose
// name equals it but for the case of its letters; -1 when there is none, or
// more than one such.
long long FindName(std::string_view signal, const std::vector<std::string>& varNames) {
  // An exact match returns at once, even after names that differ only in case. With the names
  // "v(a)" and "V(A)", the signal "V(A)" gives 1, but "V(a)" is alike to both and gives -1.
  long long found = -1;
  int alike = 0;
  for (std::size_t v = 0; v < varNames.size(); ++v) {
    // Without this skip an empty signal would match the first variable that has no name.
    if (varNames[v].empty()) continue;
    if (varNames[v] == signal) return static_cast<long long>(v);
    if (SameIgnoringCase(varNames[v], signal) && alike++ == 0) found = static_cast<long long>(v);
  }
  return alike == 1 ? found : -1;
}

}  // namespace

// The first character decides: a signal starting with a digit is never looked up by name, so a
// variable whose name starts with a digit is reached by its number alone. Numbers are not checked
// against the variable count here; the caller has to do that.
long long LookUpSignal(std::string_view signal, const std::vector<std::string>& varNames) {
  if (!signal.empty() && signal[0] >= '0' && signal[0] <= '9') return LeadingNumber(signal);
  return FindName(signal, varNames);
}

std::vector<std::string> ReadVariableNames(const WorkSpace& space, const std::string& work_file,
                                           const RawFileInfo& info) {
  ByteReader in;
  OpenWorkFile(space, in, work_file);
  std::vector<std::string> names(info.noVariables > 0 ? info.noVariables : 0);
  HeaderParser parser(in, kNoLineLimit);  // a work file
  while (parser.Next()) {
    const HeaderLine& line = parser.line();
    // Variable lines beyond the declared count are ignored, as they have no entry in names.
    if (line.kind == HeaderLineKind::kVariable && line.variable < info.noVariables) {
      names[line.variable] = NameOnLine(line.text);
    }
  }
  return names;
}

VariablesTable BuildVariablesTable(const RawFileInfo& info,
                                   const std::optional<std::string>& formList,
                                   const std::vector<std::string>& signals,
                                   const std::vector<std::string>& varNames) {
  VariablesTable table;
  // Has to come before the list is dereferenced on the next line.
  if (!formList) FailFormList();
  table.formList = *formList;

  // One column per signal, at most four per variable.
  table.noColumns = static_cast<std::int32_t>(signals.size());
  // The product is formed in 64 bits. With 3 variables, 12 signals pass and 13 are refused, even
  // if one of them is "*".
  if (static_cast<long long>(table.noColumns) > 4LL * info.noVariables) FailTooMany();
  table.varTable.assign(static_cast<std::size_t>(table.noColumns), 0);

  // Each signal in turn.
  for (std::int32_t i = 0; i < table.noColumns; ++i) {
    const std::string_view signal = signals[static_cast<std::size_t>(i)];
    if (signal.size() >= kMaxSignalChars) FailNameLength(signal);
    // Only the first character counts, so "*x" selects everything too. Signals before it have been
    // checked by now, and a bad one among them has already refused the command.
    if (!signal.empty() && signal[0] == '*') {
      table.noColumns = info.noVariables;
      table.varTable.resize(static_cast<std::size_t>(info.noVariables));
      for (std::int32_t v = 0; v < info.noVariables; ++v) table.varTable[v] = v;
      return table;
    }
    const long long number = LookUpSignal(signal, varNames);
    if (number < 0) FailNoMatch(signal);
    // Compared as long long before the cast below narrows it, so a huge number, held at the
    // largest value by LeadingNumber, is refused here instead of wrapping to a valid column.
    if (number > info.noVariables - 1) FailOutOfRange(number);
    table.varTable[i] = static_cast<std::int32_t>(number);
  }
  return table;
}

}  // namespace tracemill
