// What the process is given from outside: its environment variables and
// its arguments, both as UTF-8 (on Windows read as wide strings and turned
// into UTF-8, never through the ANSI code page).
#ifndef TRACEMILL_PLATFORM_ENVIRONMENT_H_
#define TRACEMILL_PLATFORM_ENVIRONMENT_H_

#include <string>
#include <vector>

namespace tracemill {

/// The value of the environment variable `name`; false when it is not set
/// (set but empty gives true and "").
bool EnvironmentValue(const char* name, std::string* value);

/// The command line's arguments in UTF-8, the program's name first: here
/// the `argc` strings of `argv` as they are (POSIX names are bytes); on
/// Windows the process's wide command line, `argv` unused.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace tracemill

#endif  // TRACEMILL_PLATFORM_ENVIRONMENT_H_
