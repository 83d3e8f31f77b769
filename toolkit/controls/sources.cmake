# The controls (labels and buttons), part of the toolkit library: one file a line, in order.
velmora_toolkit_art(toolkit_controls_art controls
  controls/art/push_button_skin.png
  controls/art/toolbar_button_skin.png)
set(toolkit_controls_sources
  controls/button.cpp
  controls/button_paint.cpp
  controls/label.cpp
  controls/label_layout.cpp
  controls/label_paint.cpp
  ${toolkit_controls_art})
