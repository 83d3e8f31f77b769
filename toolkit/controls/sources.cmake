# The controls (labels, buttons, progress bars and sliders), part of the toolkit library: one file a line, in order.
velmora_toolkit_art(toolkit_controls_art controls
  controls/art/push_button_skin.png
  controls/art/toolbar_button_skin.png)
# The arrow button's skins, drawn by controls/art/make_arrow_skins.py.
velmora_toolkit_art(toolkit_controls_arrow_art controls_arrows
  controls/art/arrow_face_down.png
  controls/art/arrow_face_left.png
  controls/art/arrow_face_right.png
  controls/art/arrow_face_up.png
  controls/art/arrow_glyph_down.png
  controls/art/arrow_glyph_left.png
  controls/art/arrow_glyph_right.png
  controls/art/arrow_glyph_up.png
  controls/art/arrow_toolbar_glyphs.png
  controls/art/arrow_toolbar_left.png
  controls/art/arrow_toolbar_right.png)
# The tree list's expand boxes and check boxes, drawn by controls/art/make_tree_art.py.
velmora_toolkit_art(toolkit_controls_tree_art controls_tree
  controls/art/tree_boxes.png
  controls/art/tree_checks.png)
# The colour well, wheel, selector and dialog list their own sources.
include(controls/colour/sources.cmake)
set(toolkit_controls_sources
  controls/arrow_button.cpp
  controls/arrow_button_paint.cpp
  controls/arrow_skins.cpp
  controls/button.cpp
  controls/button_paint.cpp
  controls/check_button.cpp
  controls/color_bar.cpp
  controls/combo_box.cpp
  controls/combo_box_input.cpp
  controls/header.cpp
  controls/header_input.cpp
  controls/header_item.cpp
  controls/hsv_frame.cpp
  controls/indicator_label.cpp
  controls/item_slots.cpp
  controls/label.cpp
  controls/label_layout.cpp
  controls/label_paint.cpp
  controls/list.cpp
  controls/list_item.cpp
  controls/list_items.cpp
  controls/list_keys.cpp
  controls/list_mouse.cpp
  controls/list_selection.cpp
  controls/picker.cpp
  controls/progress_bar.cpp
  controls/progress_bar_paint.cpp
  controls/radio_button.cpp
  controls/slider.cpp
  controls/slider_input.cpp
  controls/slider_paint.cpp
  controls/spinner.cpp
  controls/text_field.cpp
  controls/text_field_edit.cpp
  controls/text_field_geometry.cpp
  controls/text_field_input.cpp
  controls/text_field_paint.cpp
  controls/tree_item.cpp
  controls/tree_list.cpp
  controls/tree_list_input.cpp
  controls/tree_list_items.cpp
  controls/tree_list_keys.cpp
  controls/tree_list_paint.cpp
  controls/tree_list_select.cpp
  ${toolkit_controls_art}
  ${toolkit_controls_arrow_art}
  ${toolkit_controls_tree_art}
  ${toolkit_colour_sources})
include(controls/text/sources.cmake)
