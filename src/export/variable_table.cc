#include "export/variable_table.h"

#include <limits>
#include <string_view>

#include "core/byte_io.h"
#include "core/console.h"
#include "core/number_text.h"
#include "core/raw_header.h"

namespace tracemill {

namespace {

constexpr std::size_t kMaxFormArgument = 10;  // "-x" and at most 8 letters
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
  const char* start = p;
  while (p < end && !IsBlank(*p)) ++p;
  return std::string(start, p);
}

// ---- the data-form list ----

void DeleteFirst(std::string& text, bool (*match)(char)) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (match(text[i])) {
      text.erase(i, 1);
      return;
    }
  }
}

std::string FormListOf(std::string_view command_argument) {
  std::string rest(command_argument);
  DeleteFirst(rest, [](char c) { return c == 'o'; });
  DeleteFirst(rest, [](char c) { return c == 's'; });
  DeleteFirst(rest, [](char c) { return c == 't'; });
  DeleteFirst(rest, [](char c) { return c >= '0' && c <= '9'; });
  if (rest.size() < 3) return "rc";
  return rest.substr(2);
}

// ---- refusals ----

[[noreturn]] void FailFormList() {
  Print("ERROR: Complex data type's list is wrong, Use -x[d][a][p][r][c].\n\n");
  Print("               Example: -xaprc | -xa | -xrc ...\n\n");
  EndRun(kExitInputError);
}

[[noreturn]] void FailTooMany() {
  Print("ERROR: BuildVariablesTable(): Too many variables defined.\n");
  Print("       Maximum is four times the number of variable sin raw file.\n\n\n");
  EndRun(kExitInputError);
}

[[noreturn]] void FailNameLength(std::string_view signal) {
  PrintF("\nERROR: BuildVariablesTable(): Variable's name longer than %d characters.",
         static_cast<int>(kMaxSignalChars));
  PrintF("\t\t Variable: %s\n", signal);
  EndRun(kExitInputError);
}

[[noreturn]] void FailNoMatch(std::string_view signal) {
  PrintF("\n%s\n", "ERROR: BuildVariablesTable(): Variable's name doesn't match!");
  PrintF("\t\t Variable: %s\n", signal);
  EndRun(kExitInputError);
}

[[noreturn]] void FailOutOfRange(long long number) {
  Print("ERROR: BuildVariablesTable(): Variable's number is out of range.\n");
  PrintF("\t\t Variable: %ld\n", number);
  Print("       Check Voltrix rawfile for vaild variable's number\n\n\n");
  EndRun(kExitInputError);
}

// The number formed by the leading digits of `signal`; beyond the range of
// long long it stays at the largest value.
long long LeadingNumber(std::string_view signal) {
  long long number = 0;
  for (char c : signal) {
    if (c < '0' || c > '9') break;
    const int digit = c - '0';
    if (number > (std::numeric_limits<long long>::max() - digit) / 10) {
      return std::numeric_limits<long long>::max();
    }
    number = number * 10 + digit;
  }
  return number;
}

// The lowest variable named exactly `signal`; -1 when there is none.
long long FindName(std::string_view signal, const std::vector<std::string>& varNames) {
  for (std::size_t v = 0; v < varNames.size(); ++v) {
    if (!varNames[v].empty() && varNames[v] == signal) return static_cast<long long>(v);
  }
  return -1;
}

}  // namespace

std::vector<std::string> ReadVariableNames(const std::string& work_file, const RawFileInfo& info) {
  ByteReader in;
  if (!in.Open(work_file, "r")) FailOpen(work_file);
  std::vector<std::string> names(info.noVariables > 0 ? info.noVariables : 0);
  HeaderParser parser(in, kNoLineLimit);  // a work file
  while (parser.Next()) {
    const HeaderLine& line = parser.line();
    if (line.kind == HeaderLineKind::kVariable && line.variable < info.noVariables) {
      names[line.variable] = NameOnLine(line.text);
    }
  }
  return names;
}

VariablesTable BuildVariablesTable(const RawFileInfo& info, int argc, char** argv,
                                   const std::vector<std::string>& varNames) {
  VariablesTable table;
  // 1-2. The data-form list from the command argument.
  const std::string_view command_argument = argv[1];
  if (command_argument.size() > kMaxFormArgument) FailFormList();
  table.formList = FormListOf(command_argument);

  // 3. One column per signal, at most four per variable.
  table.noColumns = argc - 7;
  if (static_cast<long long>(table.noColumns) > 4LL * info.noVariables) FailTooMany();
  table.varTable.assign(static_cast<std::size_t>(table.noColumns), 0);

  // 4. Each signal in turn.
  for (std::int32_t i = 0; i < table.noColumns; ++i) {
    const std::string_view signal = argv[7 + i];
    if (signal.size() >= kMaxSignalChars) FailNameLength(signal);
    if (!signal.empty() && signal[0] == '*') {
      table.noColumns = info.noVariables;
      table.varTable.resize(static_cast<std::size_t>(info.noVariables));
      for (std::int32_t v = 0; v < info.noVariables; ++v) table.varTable[v] = v;
      return table;
    }
    long long number = 0;
    if (!signal.empty() && signal[0] >= '0' && signal[0] <= '9') {
      number = LeadingNumber(signal);
    } else {
      number = FindName(signal, varNames);
      if (number < 0) FailNoMatch(signal);
    }
    if (number < 0 || number > info.noVariables - 1) FailOutOfRange(number);
    table.varTable[i] = static_cast<std::int32_t>(number);
  }
  return table;
}

}  // namespace tracemill
