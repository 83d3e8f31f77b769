#pragma once
// The network set-up layer as the settings pages reach it: each call runs under the wait cursor
// and the application's busy window showing a progress text, through the application's
// call-on-GUI-thread service. GUI thread.

#include <cstdint>

#include "files/net_interface_info.h"

class FXVelmoraApp;

// Fills `table` with the machine's interfaces, as the set-up layer reports them.
void readNetworkSettings(FXVelmoraApp* application, NetInterfaceMap& table);
// Hands `table` to the set-up layer; the share program's status: 0 when every interface was set.
int32_t applyNetworkSettings(FXVelmoraApp* application, const NetInterfaceMap& table);
