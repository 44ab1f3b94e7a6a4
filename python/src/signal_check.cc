/*
 * Carries a Python exception across a library call that runs without the GIL. SignalRaised moves
 * it from the interpreter into the kept pointers, and RaiseSignalException moves it back after the
 * call. NoteMainThread must run first, since until then no thread matches the stored id.
 */
#include "signal_check.h"

#include <Python.h>
#include <pythread.h>

#include <atomic>

namespace py = pybind11;

namespace tracemill::python {
namespace {

std::atomic<unsigned long> main_thread{0};

// Touched by the main thread alone.
std::chrono::steady_clock::time_point last_look{};
PyObject* kept_type = nullptr;
PyObject* kept_value = nullptr;
PyObject* kept_traceback = nullptr;

}  // namespace

void NoteMainThread() {
  main_thread = py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();
}

bool SignalRaised() {
  if (PyThread_get_thread_ident() != main_thread) return false;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_look < kSignalInterval) return false;
  last_look = now;
  py::gil_scoped_acquire gil;
  if (PyErr_CheckSignals() == 0) return false;
  // Takes over the references and clears Python's error indicator; PyErr_Restore later gives them
  // back, so neither side releases them.
  PyErr_Fetch(&kept_type, &kept_value, &kept_traceback);
  return true;
}

void RaiseSignalException() {
  if (kept_type == nullptr) return;
  PyErr_Restore(kept_type, kept_value, kept_traceback);
  kept_type = kept_value = kept_traceback = nullptr;
  throw py::error_already_set();
}

}  // namespace tracemill::python
