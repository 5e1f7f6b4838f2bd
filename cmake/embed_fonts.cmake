# zandrove_embed_fonts(OUT_VAR): custom commands that turn the two DejaVu fonts of
# ZANDROVE_FONT_DIR into byte arrays (cmake/embed_binary.cmake); OUT_VAR gets the sources.
function(zandrove_embed_fonts out_var)
  set(sources)
  foreach(pair "DejaVuSans.ttf;kFontDejaVuSans" "DejaVuSans-Bold.ttf;kFontDejaVuSansBold")
    list(GET pair 0 file)
    list(GET pair 1 symbol)
    set(out ${CMAKE_BINARY_DIR}/generated/${symbol}.cpp)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DIN=${ZANDROVE_FONT_DIR}/${file} -DOUT=${out} -DSYMBOL=${symbol}
              -P ${CMAKE_SOURCE_DIR}/cmake/embed_binary.cmake
      DEPENDS ${ZANDROVE_FONT_DIR}/${file} ${CMAKE_SOURCE_DIR}/cmake/embed_binary.cmake
      COMMENT "Embedding ${file}")
    list(APPEND sources ${out})
  endforeach()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
