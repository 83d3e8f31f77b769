# The layout containers and frames, part of the toolkit library: one file a line, in order.
set(toolkit_layout_sources
  layout/border_drawers.cpp
  layout/frame.cpp
  layout/frame_borders.cpp
  layout/group_box.cpp
  layout/horizontal_frame.cpp
  layout/matrix.cpp
  layout/matrix_focus.cpp
  layout/matrix_layout.cpp
  layout/packer.cpp
  layout/packer_borders.cpp
  layout/packer_focus.cpp
  layout/packer_layout.cpp
  layout/separator.cpp
  layout/switcher.cpp
  layout/vertical_frame.cpp)
