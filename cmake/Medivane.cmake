# Shared settings for every target of the project: warnings, one precompiled header compiled
# once and reused by all targets, and the source root on the include path, so that includes
# read "platform/db/Connection.h".

set(MEDIVANE_QT_LIBS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport)

function(medivane_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  # Every target sees the same Qt modules, so the one precompiled header fits them all.
  target_link_libraries(${target} PUBLIC ${MEDIVANE_QT_LIBS})
  target_compile_definitions(${target} PRIVATE MEDIVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               MEDIVANE_VERSION="${PROJECT_VERSION}")
  if(NOT target STREQUAL "medivane_pch")
    target_precompile_headers(${target} REUSE_FROM medivane_pch)
  endif()
endfunction()

add_library(medivane_pch OBJECT ${PROJECT_SOURCE_DIR}/src/pch.cpp)
medivane_target_defaults(medivane_pch)
target_precompile_headers(medivane_pch PRIVATE ${PROJECT_SOURCE_DIR}/src/pch.h)

# medivane_library(name SOURCES ... LINKS ...): one static library per source folder.
function(medivane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  medivane_target_defaults(${name})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# medivane_test(name SOURCES ... LINKS ...): one test program per subsystem; every GoogleTest
# case becomes its own CTest test, run in its own process with its own fresh database.
function(medivane_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  medivane_target_defaults(${name})
  target_link_libraries(${name} PRIVATE testsupport ${ARG_LINKS})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
