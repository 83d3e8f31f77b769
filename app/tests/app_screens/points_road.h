#pragma once
// The backup points' road of app_screens: the archive on the guest's drives opened and its
// points shown with the graph of its disks, then the safehold filled by its own archive writer
// and its points shown. Reports on standard output in "@@" lines.

#include <cstdint>

class StowlineApp;

// Runs the road after the local computer is open; answers the tool's exit code.
int32_t runPointsRoad(StowlineApp& application);

// The tool's key press: ends the hold of the panel on the screen.
void pointsRoadKeyPressed();
