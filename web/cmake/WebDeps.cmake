# The libraries of the browser build, under the names the desktop build's
# find_package and pkg-config give them, so the rest of the build is the same.
# SDL2, Bullet, SQLite and Recast/Detour come built for WebAssembly by
# tools/deps-web.sh (LANCAFE_WEB_DEPS); the header-only libraries come from
# the machine's Debian packages, through a folder that holds only them: the
# machine's /usr/include itself must not be seen, its C headers are not ours.
set(LANCAFE_WEB_DEPS "" CACHE PATH "Folder with the WebAssembly libraries that tools/deps-web.sh built")
if(NOT EXISTS "${LANCAFE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "LANCAFE_WEB_DEPS (${LANCAFE_WEB_DEPS}) holds no libSDL2.a: run tools/deps-web.sh first (make web does)")
endif()

set(_web_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${_web_headers})
foreach(dir nlohmann spdlog fmt CLI glm stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run tools/deps.sh (the header-only libraries come from Debian)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${_web_headers}/${dir} SYMBOLIC)
endforeach()

function(lancafe_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARG_LIBS})
    list(APPEND libs ${LANCAFE_WEB_DEPS}/lib/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

lancafe_web_library(SQLite::SQLite3 INCLUDES ${LANCAFE_WEB_DEPS}/include LIBS sqlite3)
lancafe_web_library(PkgConfig::SDL2 INCLUDES ${LANCAFE_WEB_DEPS}/include/SDL2 LIBS SDL2)
lancafe_web_library(PkgConfig::BULLET INCLUDES ${LANCAFE_WEB_DEPS}/include/bullet
  LIBS BulletDynamics BulletCollision LinearMath)
# The browser's WebGL2 is reached directly (platform/render/GlApi.h).
lancafe_web_library(PkgConfig::EPOXY)
add_library(lancafe_web_stb STATIC ${CMAKE_SOURCE_DIR}/web/src/StbLibrary.cpp)
target_include_directories(lancafe_web_stb SYSTEM PUBLIC ${_web_headers}/stb)
target_compile_options(lancafe_web_stb PRIVATE -w)  # their code, their warnings
add_library(PkgConfig::STB ALIAS lancafe_web_stb)
lancafe_web_library(nlohmann_json::nlohmann_json INCLUDES ${_web_headers})
# spdlog and fmt as headers only: no compiled copy of either for WebAssembly.
lancafe_web_library(spdlog::spdlog INCLUDES ${_web_headers} DEFINES FMT_HEADER_ONLY)
lancafe_web_library(CLI11::CLI11 INCLUDES ${_web_headers})
lancafe_web_library(glm::glm INCLUDES ${_web_headers})
lancafe_web_library(Threads::Threads)
set(RECAST_INCLUDE_DIR ${LANCAFE_WEB_DEPS}/include)
set(RECAST_LIB ${LANCAFE_WEB_DEPS}/lib/libRecast.a)
set(DETOUR_LIB ${LANCAFE_WEB_DEPS}/lib/libDetour.a)
set(DETOUR_CROWD_LIB ${LANCAFE_WEB_DEPS}/lib/libDetourCrowd.a)

# libc++ 13's gaps (<coroutine>, std::bit_cast, floating-point from_chars)
# are filled for every source.
set(_compat ${CMAKE_SOURCE_DIR}/src/platform/compat)
# Clang asks to drop lambda captures of constants that GCC asks to keep: the
# desktop compiler has the last word.
add_compile_options(-include ${_compat}/LibcxxGaps.h -fexceptions -Wno-deprecated-experimental-coroutine
  -Wno-unused-lambda-capture)
include_directories(BEFORE SYSTEM ${_compat}/libcxx13)
add_link_options(-fexceptions)

# Components register themselves from static objects: the game's archives are
# linked whole, as on the desktop (wasm-ld takes the same flags as ld).
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
