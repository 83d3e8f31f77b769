# The MDI child frames, client, caption buttons and window menu, part of the toolkit library:
# one file a line, in order.
# The window menu's entry icons, drawn by mdi/art/make_mdi_menu_icons.py.
velmora_toolkit_art(toolkit_mdi_menu_art mdi_menu
  mdi/art/mdi_menu_close.png
  mdi/art/mdi_menu_maximize.png
  mdi/art/mdi_menu_minimize.png
  mdi/art/mdi_menu_restore.png)
set(toolkit_mdi_sources
  mdi/mdi_buttons.cpp
  mdi/mdi_child.cpp
  mdi/mdi_child_drag.cpp
  mdi/mdi_child_geometry.cpp
  mdi/mdi_child_layout.cpp
  mdi/mdi_child_messages.cpp
  mdi/mdi_client.cpp
  mdi/mdi_client_commands.cpp
  mdi/mdi_client_layout.cpp
  mdi/mdi_menu.cpp
  mdi/mdi_window_button.cpp
  ${toolkit_mdi_menu_art})
