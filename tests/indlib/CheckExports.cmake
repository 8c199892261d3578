# Compares the routines declared in TqrInd32's public headers with the dynamic symbols the built
# library defines: every declared routine must be exported, and every export must be declared.
# Run by ctest with -DCXX=<compiler> -DNM=<nm> -DINCLUDE_DIR=<include folder> -DLIBRARY=<.so>.
# With -DLIST_OUT=<file> (and no library) it only writes the declared names there, one a line.

# Declared names: preprocess the umbrella header as the library itself sees it, so that family
# macros are expanded and every export carries its visibility attribute as a marker.
execute_process(
  COMMAND ${CXX} -std=c++20 -E -P -DTQRIND32_BUILDING -I ${INCLUDE_DIR} -x c++
          ${INCLUDE_DIR}/tqrind32/tqrind32.h
  OUTPUT_VARIABLE preprocessed RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "preprocessing the public headers failed (${rc})")
endif()
# Brackets and semicolons have meanings in CMake lists; neither matters for the names.
string(REPLACE "[" "<" preprocessed "${preprocessed}")
string(REPLACE "]" ">" preprocessed "${preprocessed}")
string(REGEX MATCHALL "visibility\\(\"default\"\\)\\)\\)[^;{]*" declarations "${preprocessed}")
set(declared "")
foreach(declaration IN LISTS declarations)
  string(REGEX REPLACE "^visibility\\(\"default\"\\)\\)\\)" "" declaration "${declaration}")
  if(declaration MATCHES "__asm__[ \t\r\n]*\\([ \t\r\n]*\"([^\"]+)\"")
    # Declared under another C++ name; the label is the exported one.
    list(APPEND declared "${CMAKE_MATCH_1}")
  elseif(declaration MATCHES "([A-Za-z_][A-Za-z0-9_]*)[ \t\r\n]*\\(")
    list(APPEND declared "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES declared)
if(DEFINED LIST_OUT)
  list(SORT declared)
  list(JOIN declared "\n" text)
  file(WRITE ${LIST_OUT} "${text}\n")
  return()
endif()

# Exported names: defined dynamic symbols without their version suffix.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY} (${rc})")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(exported "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] +([^ @]+)")
    if(NOT CMAKE_MATCH_1 STREQUAL "TQRIND32_1")
      list(APPEND exported "${CMAKE_MATCH_1}")
    endif()
  endif()
endforeach()
list(REMOVE_DUPLICATES exported)

set(undefined ${declared})
list(REMOVE_ITEM undefined ${exported})
set(undeclared ${exported})
list(REMOVE_ITEM undeclared ${declared})
list(LENGTH declared declaredCount)
list(LENGTH exported exportedCount)
message(STATUS "${declaredCount} routines declared, ${exportedCount} exported")
if(declaredCount EQUAL 0)
  message(FATAL_ERROR "no declarations found in the public headers")
endif()
if(undefined OR undeclared)
  message(FATAL_ERROR "declared but not exported: ${undefined}\nexported but not declared: ${undeclared}")
endif()
