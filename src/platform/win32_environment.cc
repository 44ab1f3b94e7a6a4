// The environment and the arguments on Win32: the wide environment and the
// wide command line as the C runtime splits it (__wgetmainargs, the split
// of every Windows program's argv), turned into UTF-8.
#include "platform/environment.h"

#include "platform/win32_system.h"

namespace {

// The C runtime's start-up record that __wgetmainargs takes.
struct StartupRecord {
  int new_mode;
};

}  // namespace

extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** env, int expand_wildcards,
                              StartupRecord* startup);

namespace tracemill {

bool EnvironmentValue(const char* name, std::string* value) {
  const std::wstring wide = WideOf(name);
  std::wstring text(64, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD n = GetEnvironmentVariableW(wide.c_str(), text.data(),
                                            static_cast<DWORD>(text.size()));
    if (n == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
      value->clear();
      return true;
    }
    if (n < text.size()) {
      *value = Utf8Of(text.data(), n);
      return true;
    }
    text.resize(n);
  }
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** words = nullptr;
  wchar_t** environment = nullptr;
  StartupRecord startup = {0};
  std::vector<std::string> arguments;
  if (__wgetmainargs(&count, &words, &environment, 0, &startup) < 0 || words == nullptr) {
    return std::vector<std::string>(argv, argv + argc);  // the narrow ones, UTF-8 by the manifest
  }
  for (int i = 0; i < count; ++i) {
    std::size_t n = 0;
    while (words[i][n] != L'\0') ++n;
    arguments.push_back(Utf8Of(words[i], n));
  }
  return arguments;
}

}  // namespace tracemill
