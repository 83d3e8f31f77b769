# Assembles the MBR boot program with nasm and embeds its bytes as kStandardMbrCode in
# mbr_boot_code.cpp in the build tree. Included from disk/CMakeLists.txt, which lists
# MBR_BOOT_CODE_SOURCE among the library's sources.
find_program(NASM_EXECUTABLE nasm REQUIRED)

set(mbr_boot_dir ${CMAKE_CURRENT_SOURCE_DIR}/boot)
set(mbr_boot_out ${CMAKE_CURRENT_BINARY_DIR}/boot)
set(MBR_BOOT_BINARY ${mbr_boot_out}/mbr.bin)
add_custom_command(OUTPUT ${MBR_BOOT_BINARY}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${mbr_boot_out}
  COMMAND ${NASM_EXECUTABLE} -f bin -Werror -o ${MBR_BOOT_BINARY} ${mbr_boot_dir}/mbr.asm
  DEPENDS ${mbr_boot_dir}/mbr.asm
  COMMENT "Assembling the MBR boot program"
  VERBATIM)

set(MBR_BOOT_CODE_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/mbr_boot_code.cpp)
add_custom_command(OUTPUT ${MBR_BOOT_CODE_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DBINARY=${MBR_BOOT_BINARY} -DOUTPUT=${MBR_BOOT_CODE_SOURCE}
    -P ${mbr_boot_dir}/embed_mbr.cmake
  DEPENDS ${MBR_BOOT_BINARY} ${mbr_boot_dir}/embed_mbr.cmake
  COMMENT "Embedding the MBR boot program"
  VERBATIM)
