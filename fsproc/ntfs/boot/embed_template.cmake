# cmake -P script: substitutes the bytes of BINARY for @bytes@ in TEMPLATE, writing OUTPUT.
string(REPEAT "0x[0-9a-f][0-9a-f], " 12 twelve_bytes)
set(twelve_bytes "(${twelve_bytes})")
file(READ ${BINARY} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " bytes "${hex}")
string(REGEX REPLACE "${twelve_bytes}" "\\1\n    " bytes "${bytes}")
string(REGEX REPLACE "[ \n]+$" "" bytes "${bytes}")
string(REPLACE " \n" "\n" bytes "${bytes}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
