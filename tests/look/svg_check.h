// The check of an SVG document by the programs that read it: xmllint finds
// it well-formed, rsvg-convert draws it to PNG, neither saying a word.
#ifndef TRACEMILL_TESTS_LOOK_SVG_CHECK_H_
#define TRACEMILL_TESTS_LOOK_SVG_CHECK_H_

#include <string>

namespace tracemill::testing {

/// Expects both programs to take `svg` silently; skips the test with a
/// message where one of them is not installed.
void ExpectWellFormedAndDrawn(const std::string& svg);

}  // namespace tracemill::testing

#endif  // TRACEMILL_TESTS_LOOK_SVG_CHECK_H_
