# WebAssembly build settings. The game parses JSON with exceptions, so they stay on.
#
#   zandrove       the headless game for node (smoke runs: --headless --frames N), files
#                  straight from the host's file system.
#   zandrove-web   the game in the browser: index.html (web/shell.html), index.js and
#                  index.wasm, built from the desktop renderer and sound sources with
#                  WebGL 2, Web Audio through OpenAL and the data folder in IndexedDB.
#                  emcc writes them to page/; web/package.mjs then puts the site in the
#                  build folder: versioned file names in the page, the service worker,
#                  the manifest and its icons, .gz and .br copies, and a table of sizes.
# Optimised for size: the download is what a phone waits for, and the game is light.
target_compile_options(zandrove_lib PUBLIC -fexceptions -Oz)
target_link_options(zandrove PRIVATE -fexceptions -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                    -sWASM_ASYNC_COMPILATION=0 -sNODERAWFS=1)
target_compile_options(zandrove PRIVATE -fexceptions)

set(ZANDROVE_FONT_DIR /usr/share/fonts/truetype/dejavu
    CACHE PATH "Folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf")
# Header-only stb by path, through its own folder (all of /usr/include would bring the
# host's C library); the toolchain's find_path does not look outside its sysroot.
set(ZANDROVE_STB_DIR /usr/include/stb CACHE PATH "Folder of stb_truetype.h and stb_image_write.h")
if(NOT EXISTS ${ZANDROVE_STB_DIR}/stb_truetype.h OR NOT EXISTS ${ZANDROVE_FONT_DIR}/DejaVuSans.ttf)
  message(STATUS "Web: stb headers or DejaVu fonts missing, the headless build only")
  return()
endif()

include(${CMAKE_SOURCE_DIR}/cmake/embed_fonts.cmake)
zandrove_embed_fonts(web_font_sources)

file(GLOB web_gl_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/backends/gl/*.cpp)
file(GLOB web_openal_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/backends/openal/*.cpp)
file(GLOB web_app_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/backends/web/*.cpp)
list(APPEND web_app_sources ${CMAKE_SOURCE_DIR}/src/app/web_main.cpp)
add_library(zandrove_web_render STATIC ${web_gl_sources} ${web_openal_sources})
target_include_directories(zandrove_web_render SYSTEM PUBLIC ${ZANDROVE_STB_DIR})
target_link_libraries(zandrove_web_render PUBLIC zandrove_lib PRIVATE zandrove_warnings)
add_library(zandrove_web_fonts STATIC ${web_font_sources})

add_executable(zandrove-web ${web_app_sources})
target_link_libraries(zandrove-web PRIVATE zandrove_web_render zandrove_web_fonts zandrove_warnings)
set(web_shell ${CMAKE_SOURCE_DIR}/web/shell.html)
set_target_properties(zandrove-web PROPERTIES OUTPUT_NAME index SUFFIX .html
                                              RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page
                                              LINK_DEPENDS ${web_shell})
target_compile_options(zandrove-web PRIVATE -fexceptions)
target_link_options(zandrove-web PRIVATE
  -fexceptions -Oz -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -lopenal -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_zd_set_hidden,_zd_query,_zd_run_script,_zd_dump,_zd_script_status,_zd_text_answer,_zd_screen_point
  -sEXPORTED_RUNTIME_METHODS=callMain,ccall,FS,addRunDependency,removeRunDependency
  -sINVOKE_RUN=0 -sMINIFY_HTML=0 --shell-file ${web_shell})

find_program(ZANDROVE_NODE NAMES node nodejs REQUIRED)
add_custom_command(TARGET zandrove-web POST_BUILD
  COMMAND ${ZANDROVE_NODE} ${CMAKE_SOURCE_DIR}/web/package.mjs ${CMAKE_BINARY_DIR}/page
          ${CMAKE_BINARY_DIR}
  COMMENT "Packaging the site: service worker, manifest, icons, compressed copies"
  VERBATIM)
