# The controls (labels and buttons), part of the toolkit library: one file a line, in order.
set(toolkit_controls_sources
  controls/button.cpp
  controls/label.cpp)
