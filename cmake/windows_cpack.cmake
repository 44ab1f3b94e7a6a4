# Read by cpack for each package it makes: the zip's files sit at its top
# folder (tracemill-<version>-win64/), not under an install prefix.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_PACKAGING_INSTALL_PREFIX "")
endif()
