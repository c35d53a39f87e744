# Run by cpack before it makes the package: the changelog's latest entry must be the
# package's version, so that a new version is not shipped without its entry.
file(STRINGS "${CPACK_COMISSAO_CHANGELOG}" latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^comissao \\(([^)]+)\\) ")
  message(FATAL_ERROR "${CPACK_COMISSAO_CHANGELOG}: the first line is no entry (\"comissao (VERSION) ...\")")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL CPACK_COMISSAO_DEBIAN_VERSION)
  message(FATAL_ERROR "${CPACK_COMISSAO_CHANGELOG}: the latest entry is ${CMAKE_MATCH_1}, the package is "
    "${CPACK_COMISSAO_DEBIAN_VERSION}: add an entry for ${CPACK_COMISSAO_DEBIAN_VERSION} at the top")
endif()
