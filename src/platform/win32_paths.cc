// Paths on Windows: '\\' and '/' separate parts, and a drive's ':' ends the
// drive ("C:out.raw" lies in the current directory of drive C:). Whether a
// file lies in a directory is decided by the directory's identity (volume
// serial and file index), which no spelling, case or link changes.
#include "platform/paths.h"

#include <cwctype>

#include "platform/file_identity.h"
#include "platform/win32_system.h"

namespace tracemill {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool HasDrive(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// `path` made absolute by GetFullPathNameW, its letters folded to lower case;
// empty when it cannot be.
std::wstring FullPath(const std::string& path) {
  const std::wstring wide = WideOf(path.empty() ? "." : path);
  const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return {};
  std::wstring full(n, L'\0');
  const DWORD got = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
  if (got == 0 || got >= n) return {};
  full.resize(got);
  while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
  for (wchar_t& c : full) c = static_cast<wchar_t>(std::towlower(c));
  return full;
}

}  // namespace

std::string DirectoryPart(const std::string& path) {
  std::size_t end = path.size();
  while (end > 0 && !IsSeparator(path[end - 1])) --end;
  if (end == 0 && HasDrive(path)) end = 2;
  return path.substr(0, end);
}

bool IsAbsolutePath(const std::string& path) {
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return true;  // \\server
  return HasDrive(path) && path.size() >= 3 && IsSeparator(path[2]);
}

std::string LastPart(const std::string& path) { return path.substr(DirectoryPart(path).size()); }

bool LiesIn(const std::string& path, const std::string& directory) {
  std::string parent = DirectoryPart(path);
  if (parent.empty()) parent = ".";
  FileId in, work;
  if (IdOfFile(parent, &in) && IdOfFile(directory, &work)) return in == work;
  const std::wstring a = FullPath(parent);
  return !a.empty() && a == FullPath(directory);
}

}  // namespace tracemill
