# Shared settings and the three rules of the build: what a target compiles, what it may see,
# and how its tests are run.
#
# Sources: every library and program compiles the .cpp and .h files of its own folder,
# found again at each build (CONFIGURE_DEPENDS), so a new file is never missed, by the compiler
# or by AUTOMOC, in a build folder that already exists.
#
# Layers: each library sees the headers of the libraries it links and nothing else. Its include
# path is one folder per linked library, holding a link to that library's source folder under
# its place in src/ ("platform/db", "frame"), so includes read "platform/db/Connection.h" and an
# include of a library not linked fails to compile. The links themselves must point down:
#   platform <- frame <- search <- ledger <- the other subsystems
# and a library may link only libraries defined before it, so the graph has no cycle. The
# program's shell (the main window and its dispatcher) stands above the subsystems: it links the
# window core and opens the subsystems' windows by their registered names, so no subsystem links
# it and only the programs and the tests see it.

set(MEDIVANE_QT_LIBS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport)
# The named layers in order; every other folder of src/ is a subsystem above them all, except
# the shell, which is above the subsystems.
set(MEDIVANE_LAYERS platform frame search ledger)
set(MEDIVANE_SHELL shell)
set(MEDIVANE_INCLUDE_ROOT "${PROJECT_BINARY_DIR}/include")

# Unity builds: several sources of a target compiled as one. Off by default for a developer's
# build (an edit recompiles one file, not its batch); the scripts turn it on for the plain build
# they make, and leave it off for the sanitizer build CI tests in (every file compiled alone).
option(MEDIVANE_UNITY_BUILD "Compile the sources of each target in batches" OFF)
set(MEDIVANE_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch of a unity build")
set(MEDIVANE_UNITY_TEST_BATCH_SIZE 8 CACHE STRING "Sources per batch of a test program")

# The test programs alone in batches (the sanitizer build of the tests and CI: every file of src/
# and apps/ is still compiled on its own there, so a missing include fails it, while the tests'
# files, which no program ships, compile several at a time).
option(MEDIVANE_UNITY_TESTS "Compile the sources of each test program in batches" OFF)

# Warnings as errors: a warning fails the build, in the libraries, the programs and the tests
# alike, as a warning left standing hides the next one. On for the developers' and CI's builds
# (the default); off for the build a user makes with scripts/run.sh, which reports a warning and
# goes on, since a newer compiler on the user's machine may warn where this one does not.
option(MEDIVANE_WARNINGS_AS_ERRORS "A compiler warning fails the build" ON)

# The delivered database files (schema/, seed/ and steps/) that the programs build a database
# from and bring one forward with: one folder, decided here when the programs are built and never
# looked for anywhere else; the source tree's database/ unless an installation names its share
# folder (-DMEDIVANE_DATABASE_DIR=/usr/share/medivane/database). The programs refuse it when
# another user may write it or a file in it.
set(MEDIVANE_DATABASE_DIR "${PROJECT_SOURCE_DIR}/database" CACHE PATH
    "The folder of the delivered database files the programs read")

function(medivane_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  if(MEDIVANE_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_link_libraries(${target} PUBLIC ${MEDIVANE_QT_LIBS})
  target_compile_definitions(${target} PRIVATE MEDIVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               MEDIVANE_DATABASE_DIR="${MEDIVANE_DATABASE_DIR}"
                                               MEDIVANE_VERSION="${PROJECT_VERSION}")
  if(MEDIVANE_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                                               UNITY_BUILD_BATCH_SIZE ${MEDIVANE_UNITY_BATCH_SIZE})
  endif()
endfunction()

# A target of the tests compiles in batches when the test programs do.
function(medivane_test_batches target)
  if(MEDIVANE_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                                               UNITY_BUILD_BATCH_SIZE ${MEDIVANE_UNITY_TEST_BATCH_SIZE})
  endif()
endfunction()

# The precompiled header of the libraries and programs, compiled once and reused by all of them
# (they share their compile options). The test programs have their own (tests/CMakeLists.txt).
add_library(medivane_pch OBJECT ${PROJECT_SOURCE_DIR}/src/pch.cpp)
set_target_properties(medivane_pch PROPERTIES AUTOMOC OFF)
medivane_target_defaults(medivane_pch)
target_precompile_headers(medivane_pch PRIVATE ${PROJECT_SOURCE_DIR}/src/pch.h)


# The .cpp and .h files of `dir`.
function(medivane_folder_sources dir out)
  file(GLOB found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  list(SORT found)
  if(NOT found)
    message(FATAL_ERROR "No sources in ${dir}")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# AUTOMOC of `target` runs again whenever its list of files changes. Its own record of what to
# redo knows only the headers of its last run, so a header added to an existing build folder
# would otherwise go without its moc file until a clean build: when the list differs from the
# one of the last configuration, the mark of its last run is taken away.
#
# A target none of whose files declares a Qt object class (Q_OBJECT, Q_GADGET, Q_NAMESPACE: every
# test program, for instance) runs no moc at all: its moc step and its empty moc source would cost
# about ten seconds of a clean build each, the precompiled header's load. The files are read when
# CMake configures; a class added to a file of such a target needs `cmake` run again (the link
# then fails on the class's missing vtable until it is).
function(medivane_moc_depends target)
  medivane_automoc_as_needed(${target} ${ARGN})
  string(SHA1 digest "${ARGN}")
  set(record "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.sources")
  set(previous "")
  if(EXISTS "${record}")
    file(READ "${record}" previous)
  endif()
  if(NOT previous STREQUAL digest)
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
    file(WRITE "${record}" "${digest}")
  endif()
endfunction()

# AUTOMOC off for `target` when none of `sources` declares a Qt object class.
function(medivane_automoc_as_needed target)
  foreach(file IN LISTS ARGN)
    file(STRINGS "${file}" found REGEX "Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
    if(found)
      return()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# The rank of a folder of src/ ("platform/db" -> 0, "frame" -> 1, "parties" -> 4, "shell" -> 5).
function(medivane_rank folder out)
  string(REGEX REPLACE "/.*" "" top "${folder}")
  list(FIND MEDIVANE_LAYERS "${top}" rank)
  if(rank EQUAL -1)
    list(LENGTH MEDIVANE_LAYERS rank)
    if(top STREQUAL MEDIVANE_SHELL)
      math(EXPR rank "${rank} + 1")
    endif()
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

# Links `target` to the project libraries `links` after checking that each lies below it (a
# library of rank `rank`; -1 for programs and tests, which may link anything defined).
function(medivane_link_down target rank)
  list(LENGTH MEDIVANE_LAYERS top)
  foreach(lib IN LISTS ARGN)
    if(lib MATCHES "::")
      target_link_libraries(${target} PUBLIC ${lib})
      continue()
    endif()
    if(NOT TARGET ${lib})
      message(FATAL_ERROR "${target} links ${lib}, which is not defined before it: "
                          "libraries are defined bottom-up, a link points down")
    endif()
    if(rank GREATER_EQUAL 0)
      get_target_property(lib_rank ${lib} MEDIVANE_RANK)
      if(lib_rank STREQUAL "lib_rank-NOTFOUND")
        message(FATAL_ERROR "${target} links ${lib}, which is not a library of src/")
      endif()
      # Libraries of one rank may link each other only within platform/ and among the
      # subsystems; frame, search, ledger and the shell stand only on what is below them.
      if(lib_rank GREATER rank OR (lib_rank EQUAL rank AND NOT (rank EQUAL 0 OR rank EQUAL top)))
        message(FATAL_ERROR "${target} links ${lib}, a layer above or beside it "
                            "(layers: ${MEDIVANE_LAYERS}, then the subsystems)")
      endif()
    endif()
    target_link_libraries(${target} PUBLIC ${lib})
  endforeach()
endfunction()

# medivane_library(name LINKS ...): the library of the current folder of src/ (static, or shared
# in the sanitizer build: MEDIVANE_LIBRARY_KIND), linked to the libraries below it that it stands
# on and to outside libraries (names with "::").
function(medivane_library name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  set(dir "${CMAKE_CURRENT_SOURCE_DIR}")
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/src" "${dir}")
  if(folder MATCHES "^\\.\\.")
    message(FATAL_ERROR "medivane_library(${name}): ${dir} is not a folder of src/")
  endif()
  medivane_folder_sources("${dir}" sources)
  add_library(${name} ${MEDIVANE_LIBRARY_KIND} ${sources})
  medivane_moc_depends(${name} ${sources})
  medivane_target_defaults(${name})
  target_precompile_headers(${name} REUSE_FROM medivane_pch)

  # The library's own headers, under their place in src/, for itself and for its users.
  set(root "${MEDIVANE_INCLUDE_ROOT}/${name}")
  get_filename_component(parent "${root}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${dir}" "${root}/${folder}" SYMBOLIC)
  target_include_directories(${name} PUBLIC "${root}")

  medivane_rank("${folder}" rank)
  set_target_properties(${name} PROPERTIES MEDIVANE_RANK ${rank})
  medivane_link_down(${name} ${rank} ${ARG_LINKS})
endfunction()

# medivane_program(name [FOLDER dir] LINKS ...): the program of one folder (by default the
# current one) over the libraries.
function(medivane_program name)
  cmake_parse_arguments(ARG "" "FOLDER" "LINKS" ${ARGN})
  get_filename_component(dir "${ARG_FOLDER}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  medivane_folder_sources("${dir}" sources)
  add_executable(${name} ${sources})
  medivane_moc_depends(${name} ${sources})
  medivane_target_defaults(${name})
  target_precompile_headers(${name} REUSE_FROM medivane_pch)
  medivane_link_down(${name} -1 ${ARG_LINKS})
endfunction()

# medivane_test(name FOLDER dir [SHARDS n] LINKS ...): the test program of the folder `dir` of
# tests/. Every test program is defined in tests/CMakeLists.txt, so that Qt Test's macros (the
# folders of the defining directory) are the same for all and their precompiled header fits
# them all. Starting a test program costs more than most of its cases, so CTest starts it once
# per run: the test named after the program runs every case (in n processes side by side when
# SHARDS is given), each from a copy of the template database that the fixture
# MedivaneTemplate builds, and fails naming the cases that failed. The shards share the cases by
# the seconds each took as measured in the sanitizer build, listed in the folder's
# case-seconds.txt where it has one (a run leaves the figures in <name>.results/times-*.txt), else
# by turns. Then every GoogleTest case is its own CTest test, named as the case, that reports how
# its case ended and what it wrote in its program's run, or runs the case by itself when that run
# is not part of the CTest run (tests/support/CaseRunner.h).
function(medivane_test name)
  cmake_parse_arguments(ARG "" "FOLDER;SHARDS" "LINKS" ${ARGN})
  medivane_test_program(${name} ${ARG_FOLDER} ${ARG_LINKS})
  medivane_test_tests(${name} ${ARG_FOLDER} "${ARG_SHARDS}" "${CMAKE_CURRENT_BINARY_DIR}/template/run-id"
                      file)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
endfunction()

# The test program of the folder `dir` of tests/ over the libraries.
function(medivane_test_program name dir)
  medivane_folder_sources("${CMAKE_CURRENT_SOURCE_DIR}/${dir}" sources)
  add_executable(${name} ${sources})
  medivane_moc_depends(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/${dir}")
  medivane_target_defaults(${name})
  medivane_test_batches(${name})
  target_precompile_headers(${name} REUSE_FROM medivane_test_pch)
  medivane_link_down(${name} -1 testmain testsupport ${ARGN})
endfunction()

# The CTest tests of the test program `name` (the runs of its shards, then one test per case), in
# a file that CTest reads: its path in `out`. A CTest folder that includes it has the program's
# tests as the build's own CTest has them. The file `runid` holds the id of the CTest run.
function(medivane_test_tests name dir shards runid out)
  if(NOT shards)
    set(shards 1)
  endif()
  set(program "$<TARGET_FILE:${name}>")
  set(results "${CMAKE_CURRENT_BINARY_DIR}/${name}.results")
  set(list "${CMAKE_CURRENT_BINARY_DIR}/${name}.cases")
  set(times "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/case-seconds.txt")
  set(checker "${PROJECT_SOURCE_DIR}/cmake/test-case.sh")
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/${dir}")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/TestCases.cmake.in" "${name}.cases.cmake.in" @ONLY)
  file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${name}.cases.cmake"
                INPUT "${CMAKE_CURRENT_BINARY_DIR}/${name}.cases.cmake.in")
  set(${out} "${CMAKE_CURRENT_BINARY_DIR}/${name}.cases.cmake" PARENT_SCOPE)
endfunction()
