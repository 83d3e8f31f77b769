# Assembles the FAT boot programs with nasm and turns them into the byte arrays of
# fat_boot_templates.cpp in the build tree. Included from fsproc/CMakeLists.txt, which lists
# FAT_BOOT_TEMPLATES_SOURCE among the library's sources.
find_program(NASM_EXECUTABLE nasm REQUIRED)

set(fat_boot_dir ${CMAKE_CURRENT_SOURCE_DIR}/fat/boot)
set(fat_boot_out ${CMAKE_CURRENT_BINARY_DIR}/fat/boot)
set(fat_boot_programs
  generic
  fat16_kind1 fat16_kind3 fat16_kind4 fat16_kind5 fat16_kind6
  fat32_kind1 fat32_kind3 fat32_kind4 fat32_kind5 fat32_kind6)
set(fat_boot_includes
  ${fat_boot_dir}/boot_layout.inc
  ${fat_boot_dir}/fat_common.inc
  ${fat_boot_dir}/fat16_loader.inc
  ${fat_boot_dir}/fat32_loader.inc)

set(fat_boot_binaries)
foreach(program ${fat_boot_programs})
  set(binary ${fat_boot_out}/${program}.bin)
  add_custom_command(OUTPUT ${binary}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${fat_boot_out}
    COMMAND ${NASM_EXECUTABLE} -f bin -Werror -I ${fat_boot_dir}/ -o ${binary} ${fat_boot_dir}/${program}.asm
    DEPENDS ${fat_boot_dir}/${program}.asm ${fat_boot_includes}
    COMMENT "Assembling the FAT boot program ${program}"
    VERBATIM)
  list(APPEND fat_boot_binaries ${binary})
endforeach()

set(FAT_BOOT_TEMPLATES_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/fat/fat_boot_templates.cpp)
add_custom_command(OUTPUT ${FAT_BOOT_TEMPLATES_SOURCE}
  COMMAND ${CMAKE_COMMAND}
    -DTEMPLATE=${fat_boot_dir}/fat_boot_templates.cpp.in
    -DOUTPUT=${FAT_BOOT_TEMPLATES_SOURCE}
    -DBINARY_DIR=${fat_boot_out}
    "-DPROGRAMS=${fat_boot_programs}"
    -P ${fat_boot_dir}/embed_templates.cmake
  DEPENDS ${fat_boot_binaries} ${fat_boot_dir}/fat_boot_templates.cpp.in
    ${fat_boot_dir}/embed_templates.cmake
  COMMENT "Embedding the FAT boot templates"
  VERBATIM)
