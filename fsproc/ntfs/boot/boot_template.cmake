# Assembles the NTFS boot region's template with nasm and turns it into the byte array of
# ntfs_boot_template.cpp in the build tree. Included from fsproc/CMakeLists.txt, which lists
# NTFS_BOOT_TEMPLATE_SOURCE among the library's sources.
find_program(NASM_EXECUTABLE nasm REQUIRED)

set(ntfs_boot_dir ${CMAKE_CURRENT_SOURCE_DIR}/ntfs/boot)
set(ntfs_boot_out ${CMAKE_CURRENT_BINARY_DIR}/ntfs/boot)
set(ntfs_boot_binary ${ntfs_boot_out}/ntfs_boot.bin)
add_custom_command(OUTPUT ${ntfs_boot_binary}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ntfs_boot_out}
  COMMAND ${NASM_EXECUTABLE} -f bin -Werror -o ${ntfs_boot_binary} ${ntfs_boot_dir}/ntfs_boot.asm
  DEPENDS ${ntfs_boot_dir}/ntfs_boot.asm
  COMMENT "Assembling the NTFS boot template"
  VERBATIM)

set(NTFS_BOOT_TEMPLATE_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/ntfs/ntfs_boot_template.cpp)
add_custom_command(OUTPUT ${NTFS_BOOT_TEMPLATE_SOURCE}
  COMMAND ${CMAKE_COMMAND}
    -DTEMPLATE=${ntfs_boot_dir}/ntfs_boot_template.cpp.in
    -DOUTPUT=${NTFS_BOOT_TEMPLATE_SOURCE}
    -DBINARY=${ntfs_boot_binary}
    -P ${ntfs_boot_dir}/embed_template.cmake
  DEPENDS ${ntfs_boot_binary} ${ntfs_boot_dir}/ntfs_boot_template.cpp.in
    ${ntfs_boot_dir}/embed_template.cmake
  COMMENT "Embedding the NTFS boot template"
  VERBATIM)
