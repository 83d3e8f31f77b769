# The MDI child frames, client, caption buttons and window menu, part of the toolkit library:
# one file a line, in order.
set(toolkit_mdi_sources
  mdi/mdi_client.cpp)
