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
  layout/art/statusbar_skin.png
  layout/statusbar.cpp
  layout/statusline.cpp
  layout/switcher.cpp
  layout/art/tab_frame_skin.png
  layout/art/tab_item_skin.png
  layout/art/toolbar_tab_collapsed.png
  layout/art/toolbar_tab_dot.png
  layout/art/toolbar_tab_expanded.png
  layout/scroll_area.cpp
  layout/scroll_area_auto.cpp
  layout/scroll_corner.cpp
  layout/scroll_window.cpp
  layout/scrollbar.cpp
  layout/scrollbar_input.cpp
  layout/scrollbar_paint.cpp
  layout/splitter.cpp
  layout/splitter_drag.cpp
  layout/tab_bar.cpp
  layout/tab_bar_commands.cpp
  layout/tab_book.cpp
  layout/tab_book_focus.cpp
  layout/tab_frame.cpp
  layout/tab_item.cpp
  layout/tab_skins.cpp
  layout/toolbar.cpp
  layout/toolbar_drag.cpp
  layout/toolbar_grip.cpp
  layout/toolbar_layout.cpp
  layout/toolbar_tab.cpp
  layout/toolbar_tab_paint.cpp
  layout/vertical_frame.cpp)
# The tool bar tab's skins, drawn by art/make_toolbar_tab.py.
velmora_toolkit_art(toolkit_layout_art toolbar_tab
  layout/art/toolbar_tab_collapsed.png
  layout/art/toolbar_tab_dot.png
  layout/art/toolbar_tab_expanded.png)
list(APPEND toolkit_layout_sources ${toolkit_layout_art})
# The tab book's skins, drawn by art/make_tab_skins.py.
velmora_toolkit_art(tab_skins_art tab_skins
  layout/art/tab_frame_skin.png
  layout/art/tab_item_skin.png)
list(APPEND toolkit_layout_sources ${tab_skins_art})
# The status bar's background, drawn by art/make_statusbar_skin.py.
velmora_toolkit_art(statusbar_art statusbar
  layout/art/statusbar_skin.png)
list(APPEND toolkit_layout_sources ${statusbar_art})
