# Helpers that keep each folder's CMakeLists.txt a short list.
#
#   corv_add_library(<name> [SHARED] [WINDOWS] SOURCES <file>...
#                    [LIBS <lib>...] [PRIVATE_LIBS <lib>...] [PUBLIC_INCLUDES <dir>...])
#       A library of the listed files (paths relative to the current folder). Static unless
#       SHARED. LIBS are linked PUBLIC (a public header of the library includes them),
#       PRIVATE_LIBS PRIVATE. WINDOWS marks a library that owns windows: only such a library may
#       reach Qt6::Widgets (corv_check_layers). The src/ folder is on the include path of every
#       library, so headers are included as "core/rt/Variant.h".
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
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

function(corv_add_library name)
  cmake_parse_arguments(ARG "SHARED;WINDOWS" "" "SOURCES;LIBS;PRIVATE_LIBS;PUBLIC_INCLUDES" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "corv_add_library(${name}): list the library's files after SOURCES")
  endif()
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${CORV_SRC_ROOT} ${ARG_PUBLIC_INCLUDES})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
  if(ARG_PRIVATE_LIBS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LIBS})
  endif()
  set_property(TARGET ${name} PROPERTY CORV_WINDOWS ${ARG_WINDOWS})
  set_property(GLOBAL APPEND PROPERTY CORV_LIBRARIES ${name})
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
# anywhere else. Fixture folders (<area>/data/ and below) are never added: a fixture may be a
# project of its own.
function(corv_add_all_subfolders root)
  if(EXISTS ${root}/support/CMakeLists.txt)
    add_subdirectory(${root}/support)
  endif()
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${root}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(f IN LISTS lists)
    get_filename_component(dir ${f} DIRECTORY)
    file(RELATIVE_PATH rel ${root} ${dir})
    if(NOT dir STREQUAL "${root}/support" AND NOT rel MATCHES "/data(/|$)")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# The targets a target links, directly or through the interface of what it links, with the
# path that leads to each ("corv_data -> corv_model -> Qt6::Core").
function(corv_collect_links target path out_names out_paths)
  set(names ${${out_names}})
  set(paths ${${out_paths}})
  get_target_property(type ${target} TYPE)
  set(links)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND links ${iface})
  endif()
  foreach(lib IN LISTS links)
    # $<LINK_ONLY:x> still links x; other generator expressions name no target here.
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(lib MATCHES "^\\$<" OR NOT TARGET ${lib})
      continue()
    endif()
    get_target_property(aliased ${lib} ALIASED_TARGET)
    if(aliased)
      set(lib ${aliased})
    endif()
    if(lib IN_LIST names)
      continue()
    endif()
    list(APPEND names ${lib})
    list(APPEND paths "${path} -> ${lib}")
    corv_collect_links(${lib} "${path} -> ${lib}" names paths)
  endforeach()
  set(${out_names} ${names} PARENT_SCOPE)
  set(${out_paths} ${paths} PARENT_SCOPE)
endfunction()

# The link graph states the layers: a library of corv_add_library without WINDOWS must not reach
# Qt6::Widgets, directly or through anything it links. Called once every library is defined;
# a library that breaks the rule stops the configuration with the path that brings the widgets
# in.
function(corv_check_layers)
  get_property(libraries GLOBAL PROPERTY CORV_LIBRARIES)
  set(widgets Qt6::Widgets)
  get_target_property(aliased Qt6::Widgets ALIASED_TARGET)
  if(aliased)
    set(widgets ${aliased})
  endif()
  foreach(lib IN LISTS libraries)
    get_target_property(windows ${lib} CORV_WINDOWS)
    if(windows)
      continue()
    endif()
    set(names)
    set(paths)
    corv_collect_links(${lib} ${lib} names paths)
    list(FIND names ${widgets} at)
    if(at GREATER -1)
      list(GET paths ${at} how)
      message(FATAL_ERROR "${lib} owns no windows but links Qt6::Widgets: ${how}")
    endif()
  endforeach()
endfunction()
