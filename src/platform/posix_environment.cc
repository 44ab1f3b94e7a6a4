// The environment and the arguments on POSIX: bytes, taken as they are.
#include "platform/environment.h"

#include <cstdlib>

namespace tracemill {

bool EnvironmentValue(const char* name, std::string* value) {
  const char* text = std::getenv(name);
  if (text == nullptr) return false;
  *value = text;
  return true;
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace tracemill
