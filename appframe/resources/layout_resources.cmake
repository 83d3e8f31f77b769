# The main window's layout "imager.xml" and the icons it names, drawn by
# art/make_layout_icons.py and committed beside it.

# Packs the layout, its icons and any further files given into the ZIP archive <dat>, the form in
# which the resource store reads a program's "<program>.dat"; the custom target <target> makes it.
# A program calls it with its own ".dat" path beside it and depends on the target.
function(velmora_pack_layout target dat)
  set(layout_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  file(GLOB icons CONFIGURE_DEPENDS ${layout_dir}/*_[0-9][0-9].png)
  set(files ${layout_dir}/imager.xml ${icons} ${ARGN})
  set(staging ${CMAKE_CURRENT_BINARY_DIR}/${target}_staging)
  set(names)
  foreach(file ${files})
    get_filename_component(name ${file} NAME)
    list(APPEND names ${name})
  endforeach()
  add_custom_command(OUTPUT ${dat}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${staging}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${staging}
    COMMAND ${CMAKE_COMMAND} -E copy ${files} ${staging}
    COMMAND ${CMAKE_COMMAND} -E chdir ${staging} ${CMAKE_COMMAND} -E tar cf ${dat} --format=zip
            ${names}
    DEPENDS ${files}
    COMMENT "Packing the layout into ${dat}" VERBATIM)
  add_custom_target(${target} DEPENDS ${dat})
endfunction()
