# Every third-party library comes from Debian's packages (scripts/install-deps); each is wrapped in a
# deps:: target so that the rest of the build never spells out include paths or library names.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.3-c++)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(LZ4 REQUIRED IMPORTED_TARGET liblz4)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

add_library(deps::lua ALIAS PkgConfig::LUA)
add_library(deps::bullet ALIAS PkgConfig::BULLET)
add_library(deps::curl ALIAS PkgConfig::CURL)
add_library(deps::sqlite ALIAS PkgConfig::SQLITE)
add_library(deps::lz4 ALIAS PkgConfig::LZ4)
add_library(deps::xxhash ALIAS PkgConfig::XXHASH)
add_library(deps::json ALIAS nlohmann_json::nlohmann_json)

add_library(deps_openssl INTERFACE)
target_link_libraries(deps_openssl INTERFACE OpenSSL::SSL OpenSSL::Crypto)
add_library(deps::openssl ALIAS deps_openssl)

# Recast/Detour ship plain libraries with headers under recastnavigation/.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
find_library(DETOUR_TILECACHE_LIB DetourTileCache REQUIRED)
add_library(deps_recast INTERFACE)
target_include_directories(deps_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(deps_recast INTERFACE ${DETOUR_TILECACHE_LIB} ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})
add_library(deps::recast ALIAS deps_recast)

# Header-only libraries.
find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
add_library(deps_glm INTERFACE)
target_include_directories(deps_glm SYSTEM INTERFACE ${GLM_INCLUDE_DIR})
target_compile_definitions(deps_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
add_library(deps::glm ALIAS deps_glm)

# Debian builds cpp-httplib as a library; its pkg-config file carries the feature flags it was built with.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(deps_httplib INTERFACE)
target_link_libraries(deps_httplib INTERFACE PkgConfig::HTTPLIB Threads::Threads)
add_library(deps::httplib ALIAS deps_httplib)

find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
find_library(STB_LIB stb REQUIRED)
add_library(deps_stb INTERFACE)
target_include_directories(deps_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
target_link_libraries(deps_stb INTERFACE ${STB_LIB})
add_library(deps::stb ALIAS deps_stb)

find_path(CLI11_INCLUDE_DIR CLI/CLI.hpp REQUIRED)
add_library(deps_cli11 INTERFACE)
target_include_directories(deps_cli11 SYSTEM INTERFACE ${CLI11_INCLUDE_DIR})
add_library(deps::cli11 ALIAS deps_cli11)
