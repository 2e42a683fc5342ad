# Helpers that keep the per-folder build files short.

function(zorbel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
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
