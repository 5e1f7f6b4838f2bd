# Writes IN as a C++ string constant SYMBOL into OUT.
file(READ ${IN} content HEX)
string(LENGTH "${content}" len)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
file(WRITE ${OUT} "#include <cstddef>\nnamespace zd {\nextern const unsigned char ${SYMBOL}[];\nextern const std::size_t ${SYMBOL}Size;\nconst unsigned char ${SYMBOL}[] = {${bytes}0x00};\nconst std::size_t ${SYMBOL}Size = sizeof(${SYMBOL}) - 1;\n}\n")
