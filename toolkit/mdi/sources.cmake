# The MDI child frames, client, caption buttons and window menu, part of the toolkit library:
# one file a line, in order.
set(toolkit_mdi_sources
  mdi/mdi_buttons.cpp
  mdi/mdi_child.cpp
  mdi/mdi_child_drag.cpp
  mdi/mdi_child_geometry.cpp
  mdi/mdi_child_layout.cpp
  mdi/mdi_child_messages.cpp
  mdi/mdi_client.cpp
  mdi/mdi_window_button.cpp)
