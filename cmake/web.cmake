# WebAssembly build settings. The game parses JSON with exceptions, so they stay on.
target_compile_options(zandrove_lib PUBLIC -fexceptions)
target_link_options(zandrove PRIVATE -fexceptions -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                    -sWASM_ASYNC_COMPILATION=0 -sNODERAWFS=1)
target_compile_options(zandrove PRIVATE -fexceptions)
