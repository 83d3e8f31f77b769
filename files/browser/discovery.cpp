#include "files/browser/computer_browser.h"

void ComputerBrowser::AddGroup(const char*, int32_t) {}
void ComputerBrowser::RemoveGroup(const char*) {}
void ComputerBrowser::AddComputer(const char*) {}
void ComputerBrowser::ClearKnown() {}
void ComputerBrowser::Discover() {}
