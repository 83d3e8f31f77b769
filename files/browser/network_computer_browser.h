#pragma once
// The process-wide LAN browser of the GUI's network location view.

#include "files/browser/computer_browser.h"

inline constexpr uint32_t kComputerBrowserPort = 9876;
inline constexpr char kComputerBrowserGroup[] = "239.255.219.45";
inline constexpr int32_t kComputerBrowserTimeToLive = 2;

// Made on first use with the protocol's port and multicast group, which it then discovers once;
// later calls return the same browser, destroyed at program exit. Called on the GUI thread.
ComputerBrowser& networkComputerBrowser();
