# The renderer, the desktop window and the sound output of native builds.
#
#   zandrove_render   the renderer's CPU side: scene gathering, meshes, text, UI shapes and
#                     icons, PNG files. No GL call, so the unit tests use it in every
#                     native build (stb headers and the DejaVu fonts are needed).
#   zandrove_desktop  the GL renderer, the GLFW window and the OpenAL output, linked into
#                     the game with ZANDROVE_DESKTOP. A missing package leaves the part out
#                     and the game runs headless (or silent): ZANDROVE_HAVE_WINDOW and
#                     ZANDROVE_HAVE_OPENAL tell src/app what is there.
include_guard(GLOBAL)

set(ZANDROVE_FONT_DIR /usr/share/fonts/truetype/dejavu
    CACHE PATH "Folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf")
find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb)
find_path(STB_IMAGE_WRITE_DIR stb_image_write.h PATH_SUFFIXES stb)
set(ZANDROVE_FONTS ${ZANDROVE_FONT_DIR}/DejaVuSans.ttf ${ZANDROVE_FONT_DIR}/DejaVuSans-Bold.ttf)

set(zandrove_render_ok ON)
foreach(font ${ZANDROVE_FONTS})
  if(NOT EXISTS ${font})
    set(zandrove_render_ok OFF)
  endif()
endforeach()
if(NOT STB_INCLUDE_DIR OR NOT STB_IMAGE_WRITE_DIR)
  set(zandrove_render_ok OFF)
endif()

file(GLOB zandrove_gl_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/backends/gl/*.cpp)
# Files named gl_* call GL; the rest of the folder is the CPU side.
set(zandrove_gl_calls ${zandrove_gl_sources})
list(FILTER zandrove_gl_calls INCLUDE REGEX "/gl_[^/]*\\.cpp$")
set(zandrove_render_sources ${zandrove_gl_sources})
list(FILTER zandrove_render_sources EXCLUDE REGEX "/gl_[^/]*\\.cpp$")

if(zandrove_render_ok)
  # The fonts become byte arrays in the program: no files to find at run time.
  include(${CMAKE_SOURCE_DIR}/cmake/embed_fonts.cmake)
  zandrove_embed_fonts(font_sources)
  add_library(zandrove_fonts STATIC ${font_sources})

  add_library(zandrove_render STATIC ${zandrove_render_sources})
  target_include_directories(zandrove_render SYSTEM PUBLIC ${STB_INCLUDE_DIR} ${STB_IMAGE_WRITE_DIR})
  target_link_libraries(zandrove_render PUBLIC zandrove_lib zandrove_fonts PRIVATE zandrove_warnings)
else()
  message(STATUS "Renderer: stb headers or DejaVu fonts missing, headless only")
endif()

if(ZANDROVE_DESKTOP AND zandrove_render_ok)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(GLFW3 QUIET IMPORTED_TARGET glfw3>=3.3)
    pkg_check_modules(GLESV2 QUIET IMPORTED_TARGET glesv2)
    pkg_check_modules(OPENAL QUIET IMPORTED_TARGET openal)
  endif()
  # Without pkg-config: the packages' own CMake files, or the libraries by name.
  if(NOT GLFW3_FOUND)
    find_package(glfw3 3.3 CONFIG QUIET)
    if(TARGET glfw)
      add_library(PkgConfig::GLFW3 INTERFACE IMPORTED)
      target_link_libraries(PkgConfig::GLFW3 INTERFACE glfw)
      set(GLFW3_FOUND ON)
      set(GLFW3_VERSION ${glfw3_VERSION})
    endif()
  endif()
  if(NOT GLESV2_FOUND)
    find_library(GLESV2_LIBRARY GLESv2)
    if(GLESV2_LIBRARY)
      add_library(PkgConfig::GLESV2 INTERFACE IMPORTED)
      target_link_libraries(PkgConfig::GLESV2 INTERFACE ${GLESV2_LIBRARY})
      set(GLESV2_FOUND ON)
    endif()
  endif()
  if(NOT OPENAL_FOUND)
    find_package(OpenAL QUIET)
    if(OPENAL_FOUND)
      add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
      target_link_libraries(PkgConfig::OPENAL INTERFACE ${OPENAL_LIBRARY})
      target_include_directories(PkgConfig::OPENAL SYSTEM INTERFACE ${OPENAL_INCLUDE_DIR})
    endif()
  endif()
  find_path(GLES3_INCLUDE_DIR GLES3/gl3.h)

  # Sound is heard only with the window: headless runs stay silent.
  if(OPENAL_FOUND)
    file(GLOB openal_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/backends/openal/*.cpp)
    add_library(zandrove_openal STATIC ${openal_sources})
    target_link_libraries(zandrove_openal PUBLIC zandrove_lib PkgConfig::OPENAL
                                          PRIVATE zandrove_warnings)
  else()
    message(STATUS "Sound: OpenAL missing, the game runs silent")
  endif()

  if(GLFW3_FOUND AND GLESV2_FOUND AND GLES3_INCLUDE_DIR)
    file(GLOB glfw_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/backends/glfw/*.cpp)
    add_library(zandrove_desktop STATIC ${zandrove_gl_calls} ${glfw_sources})
    target_link_libraries(zandrove_desktop PUBLIC zandrove_render PkgConfig::GLFW3
                                                  PkgConfig::GLESV2 PRIVATE zandrove_warnings)
    if(TARGET zandrove_openal)
      target_link_libraries(zandrove_desktop PRIVATE zandrove_openal)
      target_compile_definitions(zandrove_desktop PRIVATE ZANDROVE_HAVE_OPENAL=1)
    endif()
    target_compile_definitions(zandrove PRIVATE ZANDROVE_HAVE_WINDOW=1)
    target_link_libraries(zandrove PRIVATE zandrove_desktop)
    message(STATUS "Desktop window: GLFW ${GLFW3_VERSION}, OpenGL ES 3")
  else()
    message(STATUS "Desktop window: GLFW 3.3 or GLESv2 missing, headless only")
  endif()
endif()

# The test target is made after this file: finish its wiring once the whole project is read.
function(zandrove_wire_render_tests)
  if(NOT TARGET zandrove-tests)
    return()
  endif()
  set(check_source ${CMAKE_SOURCE_DIR}/tests/backends/gl/screenshot_check.cpp)
  set(x_tool_source ${CMAKE_SOURCE_DIR}/tests/backends/glfw/x_window_tool.cpp)
  get_target_property(test_sources zandrove-tests SOURCES)
  # The screenshot check and the X window tool are programs of their own, run by the
  # picture and window tests.
  list(REMOVE_ITEM test_sources ${check_source} ${x_tool_source})
  if(TARGET zandrove_render)
    target_link_libraries(zandrove-tests PRIVATE zandrove_render)
  else()
    list(FILTER test_sources EXCLUDE REGEX "/tests/backends/gl/")
  endif()
  if(TARGET zandrove_openal)
    target_link_libraries(zandrove-tests PRIVATE zandrove_openal)
  else()
    list(FILTER test_sources EXCLUDE REGEX "/tests/backends/openal/")
  endif()
  set_property(TARGET zandrove-tests PROPERTY SOURCES ${test_sources})

  if(TARGET zandrove_desktop AND EXISTS ${check_source})
    add_executable(zandrove-screenshot-check ${check_source})
    target_include_directories(zandrove-screenshot-check PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(zandrove-screenshot-check PRIVATE zandrove_render zandrove_warnings
                                                            GTest::gtest GTest::gtest_main)
    add_dependencies(zandrove-tests zandrove-screenshot-check)
    # Exit 77: no xvfb-run or no GL context here, so nothing to check.
    # One picture a test: the sandbox, the game's main menu, a fight, the hero unlock
    # panel with its rig camera's picture, a won and a lost result, the gun shop, the hero
    # cards, the settings and the main menu on a tall phone.
    foreach(pair Sandbox:sandbox MainMenu:main_menu Fight:fight UnlockPanel:unlock_panel
                 Result:result Defeat:defeat GunShop:gun_shop Cards:cards Settings:settings
                 TallMenu:tall_menu)
      string(REPLACE ":" ";" pair ${pair})
      list(GET pair 0 title)
      list(GET pair 1 picture)
      set(test_name Screenshot.${title})
      add_test(NAME ${test_name}
               COMMAND ${CMAKE_SOURCE_DIR}/tests/backends/gl/screenshot_test.sh
                       $<TARGET_FILE:zandrove> $<TARGET_FILE:zandrove-screenshot-check>
                       ${CMAKE_BINARY_DIR}/screenshots ${picture})
      # One virtual display at a time: `xvfb-run -a` started twice at once can pick the same
      # display number.
      set_tests_properties(${test_name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
                                                   RESOURCE_LOCK xvfb)
    endforeach()
    add_test(NAME Window.PlaysUnderXvfb
             COMMAND ${CMAKE_SOURCE_DIR}/tests/backends/glfw/window_test.sh
                     $<TARGET_FILE:zandrove> ${CMAKE_BINARY_DIR}/screenshots)
    set_tests_properties(Window.PlaysUnderXvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
                                                          RESOURCE_LOCK xvfb)

    # The lesson and a fight played through the window with real X mouse events
    # (scripts/window-playthrough --quick); the tool closes and minimises the window as a
    # window manager would. Without Xlib headers, xdotool or jq it skips.
    find_package(X11 QUIET)
    if(X11_FOUND AND EXISTS ${x_tool_source})
      add_executable(zandrove-x-window-tool ${x_tool_source})
      target_include_directories(zandrove-x-window-tool SYSTEM PRIVATE ${X11_INCLUDE_DIR})
      target_link_libraries(zandrove-x-window-tool PRIVATE ${X11_LIBRARIES} zandrove_warnings)
      add_dependencies(zandrove-tests zandrove-x-window-tool)
      set(x_tool $<TARGET_FILE:zandrove-x-window-tool>)
    else()
      set(x_tool none)
    endif()
    add_test(NAME Window.PlaythroughUnderXvfb
             COMMAND ${CMAKE_SOURCE_DIR}/scripts/window-playthrough --quick
                     --game $<TARGET_FILE:zandrove> --tool ${x_tool}
                     --out ${CMAKE_BINARY_DIR}/screenshots/playthrough)
    set_tests_properties(Window.PlaythroughUnderXvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 480
                                                                RESOURCE_LOCK xvfb)
  endif()
  # The README's commands run as written: they use build/release, so only from there.
  if(ZANDROVE_DESKTOP AND CMAKE_BINARY_DIR STREQUAL "${CMAKE_SOURCE_DIR}/build/release")
    find_program(ZANDROVE_PYTHON3 python3 REQUIRED)
    add_test(NAME Readme.CommandsWork
             COMMAND ${ZANDROVE_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/readme_commands.py
                     ${CMAKE_SOURCE_DIR})
    set_tests_properties(Readme.CommandsWork PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb)
  endif()
endfunction()
cmake_language(DEFER CALL zandrove_wire_render_tests)
