# What the Windows build adds: the program's manifest, static linking,
# GoogleTest from source when cross-building, and the zip of the release.
# (Which sources a system builds, CMakeLists.txt's tracemill_system_sources
# says.)
#
# Windows, cross-built (cmake/mingw-w64.cmake) or built natively with
# MinGW-w64:
# - tracemill.exe (and the test program) carry src/cli/tracemill.exe.manifest,
#   which makes UTF-8 the code page of the process;
# - MinGW's runtime is linked statically, so the program needs KERNEL32 and
#   msvcrt alone;
# - cross-built, the tests use GoogleTest built from its sources
#   (TRACEMILL_GTEST_SOURCE, Debian's package googletest) and run under the
#   emulator, wine, whose prefix is made here once;
# - `cpack` in the build directory gives tracemill-<version>-win64.zip, whose
#   folder tracemill-<version>-win64/ holds tracemill.exe, README.md,
#   examples/ and the manual page as text (tracemill.txt).
# REQUIRES: included after TRACEMILL_VERSION and the options are set, before
# the targets and the compile options are.

if(NOT WIN32)
  return()
endif()

enable_language(RC)
if(MINGW)
  add_link_options(-static)
endif()

# The manifest for the program and the tests; under wine, the paths the
# tests are built with name the Linux file system through wine's drive Z:.
# Called at the end of the configure, once the targets exist.
function(tracemill_windows_targets)
  target_sources(tracemill PRIVATE ${CMAKE_SOURCE_DIR}/src/cli/tracemill.rc)
  if(TARGET tracemill_tests)
    target_sources(tracemill_tests PRIVATE ${CMAKE_SOURCE_DIR}/src/cli/tracemill.rc)
    if(CMAKE_CROSSCOMPILING)
      get_target_property(definitions tracemill_tests COMPILE_DEFINITIONS)
      list(TRANSFORM definitions REPLACE "^([A-Za-z_]+)=\"(/|\\$<TARGET_FILE:)" "\\1=\"Z:\\2")
      set_property(TARGET tracemill_tests PROPERTY COMPILE_DEFINITIONS ${definitions})
    endif()
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tracemill_windows_targets)

if(TRACEMILL_TESTS AND CMAKE_CROSSCOMPILING)
  set(TRACEMILL_GTEST_SOURCE /usr/src/googletest CACHE PATH
      "GoogleTest's sources, built for the cross-built tests")
  if(EXISTS ${TRACEMILL_GTEST_SOURCE}/CMakeLists.txt)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${TRACEMILL_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # find_package(GTest) then takes these targets (GTest::gtest and
    # GTest::gtest_main) rather than searching the MinGW tree.
    file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/gtest-config.cmake
         "# GoogleTest is built in this tree (cmake/windows.cmake).\n")
  endif()
  if(TRACEMILL_WINEPREFIX AND NOT EXISTS ${TRACEMILL_WINEPREFIX}/system.reg)
    message(STATUS "Making the wine prefix ${TRACEMILL_WINEPREFIX}")
    execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init
                    RESULT_VARIABLE wineboot_result OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND env WINEPREFIX=${TRACEMILL_WINEPREFIX} wineserver -w)
    if(NOT wineboot_result EQUAL 0)
      message(WARNING "wineboot failed (${wineboot_result}): the tests cannot run under wine")
    endif()
  endif()
endif()

# The release zip. The manual page becomes text when the build has man (or
# groff) and col; without them the zip holds no manual.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME tracemill-${TRACEMILL_VERSION}-win64)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL windows_zip)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/windows_cpack.cmake)
install(PROGRAMS $<TARGET_FILE:tracemill> DESTINATION . COMPONENT windows_zip EXCLUDE_FROM_ALL)
install(FILES README.md DESTINATION . COMPONENT windows_zip EXCLUDE_FROM_ALL)
install(DIRECTORY examples DESTINATION . COMPONENT windows_zip EXCLUDE_FROM_ALL PATTERN api EXCLUDE)

find_program(TRACEMILL_MAN man)
find_program(TRACEMILL_GROFF groff)
find_program(TRACEMILL_COL col)
set(manual_page ${CMAKE_SOURCE_DIR}/man/tracemill.1)
set(manual_text ${CMAKE_BINARY_DIR}/tracemill.txt)
if(TRACEMILL_COL AND (TRACEMILL_MAN OR TRACEMILL_GROFF))
  if(TRACEMILL_MAN)
    set(renderer -DMAN=${TRACEMILL_MAN})
  else()
    set(renderer -DGROFF=${TRACEMILL_GROFF})
  endif()
  add_custom_command(OUTPUT ${manual_text}
    COMMAND ${CMAKE_COMMAND} ${renderer} -DPAGE=${manual_page} -DOUT=${manual_text}
            -P ${CMAKE_CURRENT_LIST_DIR}/manual_text.cmake
    DEPENDS ${manual_page} ${CMAKE_CURRENT_LIST_DIR}/manual_text.cmake
    COMMENT "The manual page as text"
    VERBATIM)
  add_custom_target(tracemill_manual_text ALL DEPENDS ${manual_text})
  install(FILES ${manual_text} DESTINATION . COMPONENT windows_zip EXCLUDE_FROM_ALL)
else()
  message(STATUS "man (or groff) or col not found: the zip holds no manual")
endif()
