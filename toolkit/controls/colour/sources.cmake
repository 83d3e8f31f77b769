# The colour controls, part of the toolkit library: one file a line, in order.
# The selector's picker and page icons, drawn by controls/colour/art/make_colour_icons.py.
velmora_toolkit_art(toolkit_colour_art colour
  controls/colour/art/colour_cmy_page.png
  controls/colour/art/colour_hsv_page.png
  controls/colour/art/colour_names_page.png
  controls/colour/art/colour_picker.png
  controls/colour/art/colour_rgb_page.png
  controls/colour/art/colour_wheel_page.png)
set(toolkit_colour_sources
  controls/colour/color_dialog.cpp
  controls/colour/color_selector.cpp
  controls/colour/color_selector_messages.cpp
  controls/colour/color_well.cpp
  controls/colour/color_wheel.cpp
  ${toolkit_colour_art})
