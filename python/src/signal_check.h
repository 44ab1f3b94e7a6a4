// Ctrl-C in a library call that runs with the GIL released: the library's
// cancel check (tracemill::RawFile::set_cancel_check,
// tracemill::ReportSink::CancelRequested) asks SignalRaised, which lets
// Python run its signal handlers; when one raised (KeyboardInterrupt), the
// library call ends with tracemill::Cancelled, and the caller, with the GIL
// back, raises Python's exception in its place (RaiseSignalException).
//
// Python runs signal handlers in its main thread only, so the check does
// nothing in another thread; in the main thread it takes the GIL for the
// moment at most once per kSignalInterval, so that a thread reading a
// gigabyte a second does not contend for it a thousand times a second.
// What a handler raised is kept until it is raised: one call at a time in
// the main thread, so one kept exception at most.
#ifndef TRACEMILL_PYTHON_SIGNAL_CHECK_H_
#define TRACEMILL_PYTHON_SIGNAL_CHECK_H_

#include <pybind11/pybind11.h>

#include <chrono>

namespace tracemill::python {

/// The longest time between two looks at Python's signals in a library call.
inline constexpr std::chrono::milliseconds kSignalInterval{20};

/// Notes Python's main thread, the one it runs signal handlers in.
/// REQUIRES: called once, with the GIL (module init).
void NoteMainThread();

/// True when a signal handler raised an exception; the exception is kept for
/// RaiseSignalException. False at once in any thread but the main one and
/// within kSignalInterval of the last look. REQUIRES: the GIL is not held.
bool SignalRaised();

/// Throws pybind11::error_already_set for the exception SignalRaised kept,
/// which then becomes Python's own again; nothing when none is kept.
/// REQUIRES: the GIL is held.
void RaiseSignalException();

}  // namespace tracemill::python

#endif  // TRACEMILL_PYTHON_SIGNAL_CHECK_H_
