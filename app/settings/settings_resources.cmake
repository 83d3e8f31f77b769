# The settings dialog's network icons, drawn by art/make_network_icons.py and committed beside it;
# the dialog loads them by name from the resource store.

# Sets <out> to the icons. A program packs them into its "<program>.dat" with
# velmora_resource_pack(<program> FILES ${<out>} ...).
function(velmora_settings_files out)
  set(art_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/art)
  set(${out}
    ${art_dir}/icon_network_card_single.png
    ${art_dir}/icon_network_cards.png
    ${art_dir}/icon_network_properties_32.png
    PARENT_SCOPE)
endfunction()
