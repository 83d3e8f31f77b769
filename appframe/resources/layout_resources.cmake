# The main window's layout "imager.xml" and the icons it names, drawn by
# art/make_layout_icons.py and committed beside it.

# Sets <out> to the layout and its icons. A program packs them into its "<program>.dat" with
# velmora_resource_pack(<program> FILES ${<out>} ...).
function(velmora_layout_files out)
  set(layout_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  file(GLOB icons CONFIGURE_DEPENDS ${layout_dir}/*_[0-9][0-9].png)
  set(${out} ${layout_dir}/imager.xml ${icons} PARENT_SCOPE)
endfunction()
