// The program's commands in tracemill._core (tracemill/commands.h), one
// function each, that tracemill/__init__.py wraps with its documented
// signatures.
//
// Each function takes the command's options as plain arguments, runs the
// command with the GIL released, and returns (report, failure): the report
// text the command gave (up to its failure, if it failed) and None, or the
// failure's (message, exit_code, note). A Python signal handler that raises
// while the command runs (Ctrl-C: KeyboardInterrupt) stops it, within
// about a tenth of a second, as a failure stops it (no output put in place,
// an existing destination as it was), and its exception is raised in place
// of a return (signal_check.h). One command runs at a time in the
// process: a call from another thread waits for it (with the GIL released,
// so that reads go on meanwhile); runs of other processes in the same work
// directory take turns with it by the directory's lock.
#ifndef TRACEMILL_PYTHON_COMMAND_FUNCTIONS_H_
#define TRACEMILL_PYTHON_COMMAND_FUNCTIONS_H_

#include <pybind11/pybind11.h>

namespace tracemill::python {

/// Adds the command functions to `m`.
void DefineCommands(pybind11::module_& m);

}  // namespace tracemill::python

#endif  // TRACEMILL_PYTHON_COMMAND_FUNCTIONS_H_
