# Project-wide compile options: warnings everywhere, optional sanitizers.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
# Line tables are enough for back traces and cost a third less build time than full debug information.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)

# GCC 12 at -O3 (Release) reports overlapping copies inside std::string's own concatenation code, a false
# alarm of that compiler (GCC bugs 105329 and 105651); the default build and other compilers keep the check.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<CONFIG:Release>:-Wno-restrict>)
endif()

if(THIMBRA_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

# Sanitizer builds (scripts/sanitize). The undefined-behaviour build stops at the first report, so that a finding
# fails its test instead of scrolling past in the output.
if(THIMBRA_FUZZ AND NOT THIMBRA_SANITIZE STREQUAL "")
  message(FATAL_ERROR "THIMBRA_FUZZ brings its own sanitizers: leave THIMBRA_SANITIZE empty")
endif()
if(THIMBRA_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address)
elseif(THIMBRA_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(THIMBRA_SANITIZE STREQUAL "undefined")
  # float-cast-overflow is not part of GCC's "undefined" set, and a float out of an int's range is a real fault.
  add_compile_options(-fsanitize=undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=undefined,float-cast-overflow)
elseif(NOT THIMBRA_SANITIZE STREQUAL "")
  message(FATAL_ERROR "THIMBRA_SANITIZE must be empty, address, thread or undefined (got '${THIMBRA_SANITIZE}')")
endif()
# Through the sanitizers' instrumentation GCC's flow analysis takes values inside the standard library
# (std::regex, std::function) for maybe uninitialised; the plain build keeps the warning.
if(NOT THIMBRA_SANITIZE STREQUAL "" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-maybe-uninitialized)
endif()

# The fuzz build instruments everything a target links: coverage for libFuzzer, address and undefined-behaviour
# checks. Only the fuzz targets add libFuzzer's own main (fuzz/CMakeLists.txt). Clang 14 cannot emit the
# function-type check's prologue data beside coverage in coroutines ("Cannot represent a difference across
# sections"), so that one check is left out.
if(THIMBRA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Library targets of the project: one per engine folder and per game subsystem, with explicit sources.
# thimbra_library(<target> <alias> SOURCES ... DEPS ...)
function(thimbra_library target alias)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  add_library(${alias} ALIAS ${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  # For the floor-plan check (scripts/check-layers): each library's folder and the libraries it names.
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  list(JOIN ARG_DEPS " " deps)
  list(JOIN ARG_PRIVATE_DEPS " " private_deps)
  set_property(GLOBAL APPEND PROPERTY THIMBRA_LIBRARIES "${alias}|${folder}|${deps} ${private_deps}")
endfunction()
