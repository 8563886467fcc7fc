# What the browser build needs of its toolchain (Emscripten), included by the top CMakeLists.
#
# The header-only JSON library is staged in a folder of its own: the system include folder holds
# the host's C library headers, which must not reach the WebAssembly compiler.
set(BIBLEGAMES_JSON_INCLUDE "/usr/include" CACHE PATH "The folder that holds nlohmann/json.hpp")
if(NOT EXISTS "${BIBLEGAMES_JSON_INCLUDE}/nlohmann/json.hpp")
  message(FATAL_ERROR "nlohmann/json.hpp is not in ${BIBLEGAMES_JSON_INCLUDE} (scripts/setup --web installs it)")
endif()
set(BG_STAGED_INCLUDE "${CMAKE_BINARY_DIR}/staged-include")
file(COPY "${BIBLEGAMES_JSON_INCLUDE}/nlohmann" DESTINATION "${BG_STAGED_INCLUDE}")
add_library(bg_json INTERFACE)
target_include_directories(bg_json SYSTEM INTERFACE "${BG_STAGED_INCLUDE}")
