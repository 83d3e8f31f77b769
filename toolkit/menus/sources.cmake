# The pop-ups and tool tips, part of the toolkit library: one file a line, in order.
set(toolkit_menus_sources
  menus/popup.cpp
  menus/popup_input.cpp
  menus/popup_layout.cpp
  menus/tooltip.cpp)
