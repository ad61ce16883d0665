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

if(THIMBRA_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(THIMBRA_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT THIMBRA_SANITIZE STREQUAL "")
  message(FATAL_ERROR "THIMBRA_SANITIZE must be empty, address or thread (got '${THIMBRA_SANITIZE}')")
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
