# zandrove_embed_fonts(OUT_VAR): custom commands that cut the two DejaVu fonts of
# ZANDROVE_FONT_DIR to the characters the game shows (cmake/subset_font.py, fontTools) and
# turn them into byte arrays (cmake/embed_binary.cmake); OUT_VAR gets the sources. The cut
# fonts are left in generated/fonts/ for the glyph coverage test.
set(ZANDROVE_FONT_PYTHON /usr/bin/python3
    CACHE FILEPATH "A Python 3 with fontTools (Debian's python3-fonttools)")
function(zandrove_embed_fonts out_var)
  execute_process(COMMAND ${ZANDROVE_FONT_PYTHON} -c "import fontTools"
                  RESULT_VARIABLE no_fonttools OUTPUT_QUIET ERROR_QUIET)
  if(no_fonttools)
    message(FATAL_ERROR "${ZANDROVE_FONT_PYTHON} has no fontTools: run scripts/deps")
  endif()
  # Every file whose text the game can show: the characters found there stay in the fonts.
  file(GLOB_RECURSE text_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp
       ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/assets/*.json)
  set(sources)
  foreach(pair "DejaVuSans.ttf;kFontDejaVuSans" "DejaVuSans-Bold.ttf;kFontDejaVuSansBold")
    list(GET pair 0 file)
    list(GET pair 1 symbol)
    set(cut ${CMAKE_BINARY_DIR}/generated/fonts/${file})
    set(out ${CMAKE_BINARY_DIR}/generated/${symbol}.cpp)
    add_custom_command(
      OUTPUT ${cut}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/fonts
      COMMAND ${ZANDROVE_FONT_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/subset_font.py
              ${ZANDROVE_FONT_DIR}/${file} ${cut} ${text_files}
      DEPENDS ${ZANDROVE_FONT_DIR}/${file} ${CMAKE_SOURCE_DIR}/cmake/subset_font.py ${text_files}
      COMMENT "Cutting ${file} to the game's characters")
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${cut} -DOUT=${out} -DSYMBOL=${symbol}
              -P ${CMAKE_SOURCE_DIR}/cmake/embed_binary.cmake
      DEPENDS ${cut} ${CMAKE_SOURCE_DIR}/cmake/embed_binary.cmake
      COMMENT "Embedding ${file}")
    list(APPEND sources ${out})
  endforeach()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
