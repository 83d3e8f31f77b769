# The colour controls, part of the toolkit library: one file a line, in order.
set(toolkit_colour_sources
  controls/colour/color_wheel.cpp)
