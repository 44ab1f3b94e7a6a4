#include "core/work_files.h"

#include <filesystem>
#include <system_error>

namespace tracemill {

bool IsWorkFile(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path path = fs::weakly_canonical(fs::absolute(fs::path(name), error), error);
  if (error) return false;
  for (const char* work : {kWorkFile0, kWorkFile1, kWorkFile2, kWorkFile12, kWorkFile3,
                           kWorkFile4, kWorkFile5, kWorkFile6,
                           kWorkFile7}) {
    const fs::path work_path = fs::weakly_canonical(fs::absolute(fs::path(work), error), error);
    if (!error && work_path == path) return true;
  }
  return false;
}

}  // namespace tracemill
