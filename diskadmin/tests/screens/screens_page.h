#pragma once
// The page mode of diskadmin_screens: the wizards' disk selection page in a wizard dialog over the
// machine's disks, first in graph mode, then (Next) in list mode, both with the size line. It
// tells the harness where the page's blocks or rows stand ("block" or "row" lines, then "next X
// Y" for the Next button, "wizard X Y W H" and "page ID"), and after each change the browser
// reports, heard as the browser's previous target through the page, "pick COUNT NEXT SIZE START":
// how many items are picked, whether Next is enabled, the size line's text (blanks as "_") and
// the current partition's first sector. Next on the list page ends the wizard: "finish COUNT".

class FXVDaBrowser;

namespace screens {

class ScreensApp;

// Runs the wizard; the program's exit status.
int runSelectPages(ScreensApp& application, FXVDaBrowser& browser);

}  // namespace screens
