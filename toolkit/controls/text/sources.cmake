# The multi-line text widget, added to the controls of the toolkit library: one file a line, in
# order.
list(APPEND toolkit_controls_sources
  controls/text/text.cpp
  controls/text/text_buffer.cpp
  controls/text/text_commands.cpp
  controls/text/text_edit_commands.cpp
  controls/text/text_keys.cpp
  controls/text/text_mouse.cpp
  controls/text/text_paint.cpp
  controls/text/text_positions.cpp
  controls/text/text_rows.cpp
  controls/text/text_search.cpp)
