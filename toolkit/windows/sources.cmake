# The window classes, part of the toolkit library: one file a line, in order.
set(toolkit_windows_sources
  windows/root_window.cpp
  windows/window.cpp
  windows/window_events_stubs.cpp
  windows/window_geometry.cpp
  windows/window_lifecycle.cpp
  windows/window_settings.cpp
  windows/window_tree.cpp
  windows/window_update.cpp)
