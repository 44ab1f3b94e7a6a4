// Random raw files for the tests that hold the fastest way of the
// interpolation commands against the plain one: x values on a coarse
// lattice, so that points of two files and grid values meet now and then,
// with repeats and steps back among them, and values of every kind (plain
// numbers, repeats, zeros of both signs, infinities, NaNs, subnormals,
// numbers beyond a single's range, random bits).
#ifndef TRACEMILL_TESTS_INTERP_RANDOM_RAW_H_
#define TRACEMILL_TESTS_INTERP_RANDOM_RAW_H_

#include <random>
#include <string>

#include "raw/raw_file_info.h"

namespace tracemill::testing {

struct RandomRawSpec {
  int type = kValReal;      // kValReal or kValComplex
  bool dbl = false;         // real values as doubles ("double" flag)
  bool reverse = false;     // x falls ("reverse" flag)
  bool log = false;         // x grows by factors ("log" flag)
  int sim = kSimTransient;  // the analysis
  int variables = 4;        // x included
  int sweeps = 1;           // more than one: "stepped", each from the first x
  int points = 100;         // points per sweep
  bool binary = true;       // binary data, else text
};

// A whole raw file as `spec` describes it.
std::string RandomRawFile(const RandomRawSpec& spec, std::mt19937_64& rng);

}  // namespace tracemill::testing

#endif  // TRACEMILL_TESTS_INTERP_RANDOM_RAW_H_
