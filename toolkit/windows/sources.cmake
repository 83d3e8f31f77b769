# The window classes, part of the toolkit library: one file a line, in order.
set(toolkit_windows_sources
  windows/composite.cpp
  windows/composite_keys.cpp
  windows/composite_paint.cpp
  windows/root_window.cpp
  windows/shell.cpp
  windows/shell_events.cpp
  windows/window.cpp
  windows/window_events_stubs.cpp
  windows/window_geometry.cpp
  windows/window_lifecycle.cpp
  windows/window_settings.cpp
  windows/window_tree.cpp
  windows/window_update.cpp)
