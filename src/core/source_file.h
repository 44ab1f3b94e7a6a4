// A source the command line names, and the file the program reads it from.
//
// Every command reads its source more than once (the header scan, the
// clean-up pass, the info report; text-to-raw once per copy of its table),
// so the file it reads must give the same bytes each time it is opened.
//
//   a regular file              read where it is
//   "-"                         standard input, copied once into a work file
//   a pipe, a FIFO, a device    copied once into a work file
//   a directory                 "\nERROR: Couldn't open file:>>>name<<< (a directory)\n",
//                               exit code 1
//   a name that does not exist  read where it is, so that opening it fails
//                               as for any file
//
// The copy is the source from then on; messages and reports still name the
// source as given.
#ifndef TRACEMILL_CORE_SOURCE_FILE_H_
#define TRACEMILL_CORE_SOURCE_FILE_H_

#include <string>
#include <utility>

namespace tracemill {

struct SourceFile {
  SourceFile() = default;
  /// A source read where it is.
  SourceFile(std::string given) : name(given), path(std::move(given)) {}
  SourceFile(const char* given) : SourceFile(std::string(given)) {}
  SourceFile(std::string given, std::string read) : name(std::move(given)), path(std::move(read)) {}

  std::string name;  ///< as the command line gives it, for messages and reports
  std::string path;  ///< the file that is read
};

/// The source `name` as the program reads it (see above); a copy goes into
/// `copy_file`. Throws the directory's refusal, FailOpen when the source
/// cannot be opened or the copy created, FailWrite when the copy cannot take
/// what is written to it.
SourceFile ReadableSource(const std::string& name, const std::string& copy_file);

}  // namespace tracemill

#endif  // TRACEMILL_CORE_SOURCE_FILE_H_
