# cmake -P script: writes OUTPUT, a source that defines kStandardMbrCode from the 426 bytes of the
# assembled BINARY.
file(SIZE ${BINARY} size)
if(NOT size EQUAL 426)
  message(FATAL_ERROR "${BINARY}: ${size} bytes, the MBR boot program must be 426")
endif()
file(READ ${BINARY} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " bytes "${hex}")
string(REPEAT "0x[0-9a-f][0-9a-f], " 12 twelve)
string(REGEX REPLACE "(${twelve})" "\\1\n    " bytes "${bytes}")
string(REGEX REPLACE "[ \n]+$" "" bytes "${bytes}")
string(REPLACE " \n" "\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated at build time from disk/boot/mbr.asm assembled by nasm.
#include \"disk/partition_types.h\"

const uint8_t kStandardMbrCode[kMbrCodeBytes] = {
    ${bytes}};
")
