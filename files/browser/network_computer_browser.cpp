#include "files/browser/network_computer_browser.h"

ComputerBrowser& networkComputerBrowser() {
  static ComputerBrowser& browser = []() -> ComputerBrowser& {
    static ComputerBrowser made(kComputerBrowserPort);
    made.AddGroup(kComputerBrowserGroup, kComputerBrowserTimeToLive);
    made.Discover();
    return made;
  }();
  return browser;
}
