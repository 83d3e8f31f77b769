# The pop-ups, tool tips and menus, part of the toolkit library: one file a line, in order.
set(toolkit_menus_sources
  menus/menu_pane.cpp
  menus/menubar.cpp
  menus/popup.cpp
  menus/popup_input.cpp
  menus/popup_layout.cpp
  menus/tooltip.cpp)
