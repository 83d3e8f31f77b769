# The pop-ups, tool tips and menus, part of the toolkit library: one file a line, in order.
# The menu entries' marks, drawn by menus/art/make_menu_marks.py.
velmora_toolkit_art(toolkit_menus_art menus
  menus/art/menu_arrow.png
  menus/art/menu_check.png
  menus/art/menu_radio.png)
set(toolkit_menus_sources
  menus/menu_button.cpp
  menus/menu_button_input.cpp
  menus/menu_button_paint.cpp
  menus/menu_button_post.cpp
  menus/menu_caption.cpp
  menus/menu_cascade.cpp
  menus/menu_command.cpp
  menus/menu_command_paint.cpp
  menus/menu_keys.cpp
  menus/menu_marks.cpp
  menus/menu_messages.cpp
  menus/menu_pane.cpp
  menus/menu_separator.cpp
  menus/menu_title.cpp
  menus/menu_title_input.cpp
  menus/menubar.cpp
  menus/popup.cpp
  menus/popup_input.cpp
  menus/popup_layout.cpp
  menus/tooltip.cpp
  ${toolkit_menus_art})
