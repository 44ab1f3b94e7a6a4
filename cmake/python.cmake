# The Python module `tracemill` (python/): the compiled part tracemill._core,
# built with pybind11 over the library, and the package around it, put
# together in <build>/python/tracemill so that `import tracemill` works with
# PYTHONPATH=<build>/python. Its tests (python/tests, pytest) run through
# CTest, one test per file.
#
# The interpreter is the one given as Python_EXECUTABLE, else the first of
# `python3` on PATH and /usr/bin/python3 that imports numpy (a python3 of its
# own earlier on PATH often sees none of the system's packages).
option(TRACEMILL_PYTHON "Build the Python module (needs pybind11 and numpy)" OFF)
if(NOT TRACEMILL_PYTHON)
  return()
endif()
if(TRACEMILL_SANITIZE)
  message(WARNING "TRACEMILL_PYTHON: the module is not built under the sanitizers")
  return()
endif()

if(NOT Python_EXECUTABLE)
  find_program(tracemill_path_python python3 NO_CACHE)
  foreach(candidate ${tracemill_path_python} /usr/bin/python3)
    execute_process(COMMAND ${candidate} -c "import numpy" RESULT_VARIABLE status
                    OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 0)
      set(Python_EXECUTABLE ${candidate} CACHE FILEPATH "The interpreter of the Python module")
      break()
    endif()
  endforeach()
  if(NOT Python_EXECUTABLE)
    message(FATAL_ERROR "TRACEMILL_PYTHON: no python3 that imports numpy "
                        "(apt-get install python3-numpy, or give -DPython_EXECUTABLE=...)")
  endif()
endif()
find_package(Python REQUIRED COMPONENTS Interpreter Development.Module)
find_package(pybind11 CONFIG REQUIRED)
message(STATUS "TRACEMILL_PYTHON: the module is built for ${Python_EXECUTABLE} "
               "(Python ${Python_VERSION})")

# The module is a shared object: the libraries under it are built for one,
# their symbols hidden in it (calls among them then go straight, not through
# the table of a shared object's symbols).
get_property(tracemill_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
foreach(target ${tracemill_targets})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON
                          CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  endif()
endforeach()

set(TRACEMILL_PYTHON_DIR ${CMAKE_BINARY_DIR}/python)
pybind11_add_module(tracemill_python MODULE ${CMAKE_SOURCE_DIR}/python/src/module.cc
                    ${CMAKE_SOURCE_DIR}/python/src/command_functions.cc
                    ${CMAKE_SOURCE_DIR}/python/src/signal_check.cc)
target_link_libraries(tracemill_python PRIVATE tracemill_library)
set_target_properties(tracemill_python PROPERTIES OUTPUT_NAME _core
                      LIBRARY_OUTPUT_DIRECTORY ${TRACEMILL_PYTHON_DIR}/tracemill)
file(GLOB tracemill_python_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/python/tracemill/*.py)
foreach(source ${tracemill_python_sources})
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${TRACEMILL_PYTHON_DIR}/tracemill/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${TRACEMILL_PYTHON_DIR}/tracemill/${name}
    DEPENDS ${source})
  list(APPEND tracemill_python_copies ${TRACEMILL_PYTHON_DIR}/tracemill/${name})
endforeach()
add_custom_target(tracemill_python_package ALL DEPENDS ${tracemill_python_copies})
add_dependencies(tracemill_python tracemill_python_package)

if(TRACEMILL_TESTS)
  execute_process(COMMAND ${Python_EXECUTABLE} -c "import pytest" RESULT_VARIABLE status
                  OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(WARNING "TRACEMILL_PYTHON: pytest not found for ${Python_EXECUTABLE}: "
                    "the module's tests are not run (apt-get install python3-pytest)")
    return()
  endif()
  file(GLOB tracemill_python_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/python/tests/test_*.py)
  foreach(test ${tracemill_python_tests})
    get_filename_component(name ${test} NAME_WE)
    # -p no:cacheprovider: nothing is written beside the sources.
    add_test(NAME python.${name}
             COMMAND ${Python_EXECUTABLE} -m pytest -q -p no:cacheprovider ${test})
    set_tests_properties(python.${name} PROPERTIES ENVIRONMENT
      "PYTHONPATH=${TRACEMILL_PYTHON_DIR};TRACEMILL_BIN=$<TARGET_FILE:tracemill>;PYTHONDONTWRITEBYTECODE=1")
  endforeach()
endif()
