# Helpers that keep the per-folder build files short.

function(zorbel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ZORBEL_PCH)
    # A source whose flags differ from its precompiled header's would parse everything again.
    target_compile_options(${target} PRIVATE -Winvalid-pch)
  endif()
endfunction()

# zorbel_layer(<target> <folder> [EXCLUDE file...]): a static library of every .cpp below <folder>.
# An empty folder still gives a library so that dependents link.
function(zorbel_layer target folder)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${folder}/${ex}$")
  endforeach()
  if(NOT sources)
    set(sources ${CMAKE_BINARY_DIR}/empty_${target}.cpp)
    file(WRITE ${sources} "// ${folder}/ has no sources yet.\n")
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  zorbel_warnings(${target})
endfunction()

# Unity builds: the test programs' sources are compiled a few to one unit, so that GoogleTest and
# the program's headers are parsed once per batch instead of once per source (most of a test
# source's cost). Off behind ccache, where a changed source would take its whole batch with it.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  option(ZORBEL_UNITY "Compile the test programs' sources in batches" OFF)
else()
  option(ZORBEL_UNITY "Compile the test programs' sources in batches" ON)
endif()

# Precompiled headers: what nearly every source includes (the standard library's common headers and
# the platform layer's core headers; for the test programs GoogleTest too) is parsed once per build
# instead of once per source. Two donor targets hold them; zorbel_precompile_headers() points
# every target of the project at one of them. The donors carry only the flags that every user of
# theirs has too, else the compiler would refuse their header (gcc quietly, clang with an error).
# On by default only where it pays: clang reads from a precompiled header only what a source uses,
# while gcc maps all of it (about 90 MB) into every source: on two cores a whole gcc build took a
# quarter longer with it, even with the tests compiled light. Behind ccache the cache already saves
# that work, and a precompiled header (which differs per build tree) would keep one tree from
# reusing what another compiled.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND NOT CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  option(ZORBEL_PCH "Precompile the headers nearly every source includes" ON)
else()
  option(ZORBEL_PCH "Precompile the headers nearly every source includes" OFF)
endif()

set(zorbel_pch_headers
  <algorithm> <array> <atomic> <condition_variable> <cstdarg> <cstddef> <cstdint> <cstdio> <cstdlib>
  <functional> <limits> <map> <memory> <mutex> <optional> <set> <sstream> <string> <string_view>
  <thread> <tuple> <unordered_map> <utility> <vector>
  ${CMAKE_SOURCE_DIR}/platform/core/types.h ${CMAKE_SOURCE_DIR}/platform/core/cstring.h
  ${CMAKE_SOURCE_DIR}/platform/core/geometry.h ${CMAKE_SOURCE_DIR}/platform/core/trace.h
  ${CMAKE_SOURCE_DIR}/platform/core/object.h)

# zorbel_pch_donor(<target> [LIBS lib...] [HEADERS header...])
function(zorbel_pch_donor target)
  cmake_parse_arguments(ARG "" "" "LIBS;HEADERS" ${ARGN})
  add_library(${target} OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  # What zorbel_platform hands every user of its own.
  target_link_libraries(${target} PRIVATE Threads::Threads ${ARG_LIBS})
  target_compile_definitions(${target} PRIVATE $<$<BOOL:${ZORBEL_TRACE}>:ZORBEL_TRACE=1>)
  zorbel_warnings(${target})
  target_precompile_headers(${target} PRIVATE ${zorbel_pch_headers} ${ARG_HEADERS})
endfunction()

# Every target below `dir` that uses the project's layers or GoogleTest takes the donor's header.
function(zorbel_precompile_headers_in dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$" OR target MATCHES "^zorbel_(test_)?pch$")
      continue()
    endif()
    get_target_property(libs ${target} LINK_LIBRARIES)
    set(test FALSE)
    if("${libs}" MATCHES "GTest::|zorbel_test_" AND TARGET zorbel_test_pch)
      set(test TRUE)
    elseif(NOT "${libs}" MATCHES "zorbel_" AND NOT target MATCHES "^zorbel_")
      continue()
    endif()
    if("${libs}" MATCHES "PkgConfig::(SDL2|CAIRO|PANGOCAIRO)")
      # Their flags (-pthread, _REENTRANT) are not the donors': such a target makes its own.
      set(gtest "")
      if(test)
        set(gtest <gtest/gtest.h>)
      endif()
      target_precompile_headers(${target} PRIVATE ${zorbel_pch_headers} ${gtest})
    elseif(test)
      target_precompile_headers(${target} REUSE_FROM zorbel_test_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM zorbel_pch)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    zorbel_precompile_headers_in(${sub})
  endforeach()
endfunction()

# Once every target is defined.
function(zorbel_precompile_headers)
  if(NOT ZORBEL_PCH)
    return()
  endif()
  zorbel_pch_donor(zorbel_pch)
  if(TARGET GTest::gtest)
    zorbel_pch_donor(zorbel_test_pch LIBS GTest::gtest HEADERS <gtest/gtest.h>)
    # The tests' folder compiles with flags of its own: the donor takes them too.
    get_directory_property(test_options DIRECTORY ${CMAKE_SOURCE_DIR}/tests COMPILE_OPTIONS)
    target_compile_options(zorbel_test_pch PRIVATE ${test_options})
  endif()
  zorbel_precompile_headers_in(${CMAKE_SOURCE_DIR})
endfunction()
