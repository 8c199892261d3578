# Helpers that keep each folder's CMakeLists.txt a short list.
#
#   corv_add_library(<name> [SHARED] [DIRS <dir>...] [LIBS <lib>...] [PUBLIC_INCLUDES <dir>...])
#       Every .cpp under DIRS (default: the current folder, recursively) becomes part of <name>.
#       Static unless SHARED. The src/ folder is on the include path of every library,
#       so headers are included as "core/rt/Variant.h".
#
#   corv_add_test([NAME <name>] [LIBS <lib>...] [QT])
#       One GoogleTest executable from the .cpp files of the current folder. Named after the
#       folder below tests/ (tests/core/rt -> test_core_rt) unless NAME is given. Runs with the
#       shared test main (offscreen Qt application) and registers its cases with CTest.
#
#   corv_add_sanitized_test([NAME <name>] [SANITIZE <src folder>...] [TESTS <file>...] [LIBS <lib>...])
#       A test executable like corv_add_test, built with AddressSanitizer and UBSan, every
#       finding fatal. The .cpp files of each SANITIZE folder (below src/, e.g. "controls" or
#       "core/platform") are compiled into it with the sanitizers instead of being linked from
#       their library, so the code its cases reach is checked; TESTS are test files of other
#       folders (below tests/) that run here as well; LIBS are linked as they are.
#
#   corv_add_benchmark([NAME <name>] [LIBS <lib>...])
#       One Google Benchmark executable from the .cpp files of the current folder. The shared main
#       (offscreen Qt application) is used unless a file brings its own.

set(CORV_SRC_ROOT ${CMAKE_SOURCE_DIR}/src)

function(corv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

function(corv_add_library name)
  cmake_parse_arguments(ARG "SHARED" "" "DIRS;LIBS;PUBLIC_INCLUDES" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS .)
  endif()
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  if(ARG_SHARED)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC ${CORV_SRC_ROOT} ${ARG_PUBLIC_INCLUDES})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
  corv_warnings(${name})
endfunction()

function(corv_folder_name out prefix root)
  file(RELATIVE_PATH rel ${root} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" rel "${rel}")
  string(TOLOWER "${rel}" rel)
  set(${out} "${prefix}_${rel}" PARENT_SCOPE)
endfunction()

# What every test executable shares: the shared main, the folders its tests read, the warnings,
# and its cases registered with CTest (offscreen Qt).
function(corv_test_executable name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE corv_testmain ${ARG_LIBS} GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    CORV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    CORV_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}"
    CORV_SHARED_DIR="${CMAKE_SOURCE_DIR}/../shared")
  corv_warnings(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${ARG_TIMEOUT})
endfunction()

function(corv_add_test)
  cmake_parse_arguments(ARG "" "NAME;TIMEOUT" "LIBS" ${ARGN})
  if(NOT ARG_NAME)
    corv_folder_name(ARG_NAME test ${CMAKE_SOURCE_DIR}/tests)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  corv_test_executable(${ARG_NAME} SOURCES ${sources} LIBS ${ARG_LIBS} TIMEOUT ${ARG_TIMEOUT})
endfunction()

function(corv_add_sanitized_test)
  cmake_parse_arguments(ARG "" "NAME" "SANITIZE;TESTS;LIBS" ${ARGN})
  if(NOT ARG_NAME)
    corv_folder_name(ARG_NAME test ${CMAKE_SOURCE_DIR}/tests)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(TRANSFORM ARG_TESTS PREPEND ${CMAKE_SOURCE_DIR}/tests/)
  list(APPEND sources ${ARG_TESTS})
  foreach(dir IN LISTS ARG_SANITIZE)
    file(GLOB found CONFIGURE_DEPENDS ${CORV_SRC_ROOT}/${dir}/*.cpp ${CORV_SRC_ROOT}/${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  # UBSan reports with the call stack; the options are built in, so they hold however the
  # program is started.
  set(options ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_sanitizer_options.cpp)
  file(GENERATE OUTPUT ${options} CONTENT
    "extern \"C\" const char* __ubsan_default_options() { return \"print_stacktrace=1\"; }\n")
  list(APPEND sources ${options})
  corv_test_executable(${ARG_NAME} SOURCES ${sources} LIBS ${ARG_LIBS} TIMEOUT 300)
  target_include_directories(${ARG_NAME} PRIVATE ${CORV_SRC_ROOT})
  # UBSan's "undefined" leaves out float-to-int conversions out of range: named here as well.
  # -O1 keeps the instrumented build quick to compile and still fast enough to run.
  set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow
      -fno-omit-frame-pointer)
  target_compile_options(${ARG_NAME} PRIVATE ${sanitizers} -O1)
  target_link_options(${ARG_NAME} PRIVATE ${sanitizers})
endfunction()

function(corv_add_benchmark)
  cmake_parse_arguments(ARG "" "NAME" "LIBS" ${ARGN})
  if(NOT ARG_NAME)
    corv_folder_name(ARG_NAME bench ${CMAKE_SOURCE_DIR}/bench)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${ARG_NAME} ${sources})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} corv_benchmain benchmark::benchmark)
  corv_warnings(${ARG_NAME})
  set_property(GLOBAL APPEND PROPERTY CORV_BENCHMARKS ${ARG_NAME})
endfunction()

# Adds every folder below <root> that holds a CMakeLists.txt, the shared "support" folder first.
# Such folders never add their own sub-folders, so a new test or benchmark folder needs no edit
# anywhere else.
function(corv_add_all_subfolders root)
  if(EXISTS ${root}/support/CMakeLists.txt)
    add_subdirectory(${root}/support)
  endif()
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${root}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(f IN LISTS lists)
    get_filename_component(dir ${f} DIRECTORY)
    if(NOT dir STREQUAL "${root}/support")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
