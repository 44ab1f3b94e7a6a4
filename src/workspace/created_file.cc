/*
 * Hands a byte writer or reader an open file only after that file was made exclusively or found to
 * match a known identity. The create functions fill in the FileId that the reopen functions later
 * compare with, so a caller keeps path and id together. On failure the writer or reader passed in
 * has not been touched.
 */
#include "workspace/created_file.h"

#include <cerrno>
#include <random>
#include <utility>

namespace tracemill {

bool CreateExclusive(ByteWriter& out, const std::string& path, const std::string& shown,
                     FileMode mode, FileId* id) {
  File file = tracemill::CreateExclusive(path, mode, id);
  if (!file.is_open()) return false;
  out.OpenFile(std::move(file), shown);
  return true;
}

bool CreateUnique(ByteWriter& out, const std::string& stem, const std::string& shown,
                  FileMode mode, FileId* id, std::string* path) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = stem;
    // sizeof counts the terminating NUL, hence the minus one: 63 - 1 = 62 characters, indexes 0 to
    // 61.
    for (int k = 0; k < 6; ++k) name += kLetters[random() % (sizeof kLetters - 1)];
    if (CreateExclusive(out, name, shown, mode, id)) {
      *path = std::move(name);
      return true;
    }
    // Only a taken name is worth another draw; any other errno is left for the caller.
    if (errno != EEXIST) return false;
  }
  return false;
}

bool ReopenToRead(ByteReader& in, const std::string& path, const FileId& id) {
  File file = ReopenSame(path, id, Reopen::kRead);
  if (!file.is_open()) return false;
  in.OpenFile(std::move(file));
  return true;
}

bool ReopenToWrite(ByteWriter& out, const std::string& path, const std::string& shown,
                   const FileId& id, bool append) {
  File file = ReopenSame(path, id, append ? Reopen::kAppend : Reopen::kWrite);
  if (!file.is_open()) return false;
  out.OpenFile(std::move(file), shown);
  return true;
}

}  // namespace tracemill
