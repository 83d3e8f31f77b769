// The stock pictures: black outlines, dark grey on the left and top edges, light grey and white
// fill.

#include "toolkit/draw/stock_cursors.h"

#include <iterator>

namespace {

// One picture row per line.
// clang-format off
// Arrow pointing up-left, 11 x 19.
const char* const kArrow[] = {
    "#          ",
    "%#         ",
    "%*#        ",
    "%**#       ",
    "%+**#      ",
    "%+***#     ",
    "%++***#    ",
    "%++****#   ",
    "%+++****#  ",
    "%+++*****# ",
    "%++*#######",
    "%+*#+*#    ",
    "%*# %+*#   ",
    "%#  %+*#   ",
    "#    %+*#  ",
    "     %+*#  ",
    "      %+*# ",
    "      %**# ",
    "       ### ",
};

// Text I-beam, 9 x 17.
const char* const kTextBeam[] = {
    " %%%%%%# ",
    "%#*****##",
    "####*####",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "%%%#*#%%#",
    "##*****##",
    " ####### ",
};

// Hourglass, 13 x 22.
const char* const kHourglass[] = {
    "%%%%%%%%%%%%#",
    "##*++++++**##",
    " ##*++++**## ",
    "  %*++++**#  ",
    "  ##*++**##  ",
    "   %*++**#   ",
    "   ##***##   ",
    "    %***#    ",
    "    ##*##    ",
    "     %*#     ",
    "     %*#     ",
    "     %*#     ",
    "     %*#     ",
    "    %#*##    ",
    "    %+**#    ",
    "   %#+**##   ",
    "   %+++**#   ",
    "  %#+++**##  ",
    "  %+++++**#  ",
    " %#*******## ",
    "%#*********##",
    "#############",
};

// Cross, 17 x 17.
const char* const kCross[] = {
    "      %%%%#      ",
    "      %+**#      ",
    "      %+**#      ",
    "      %+**#      ",
    "      %+**#      ",
    "      %+**#      ",
    "%%%%%%#+**#%%%%%#",
    "%+++++++++++++**#",
    "%******+++******#",
    "%******++*******#",
    "#######+**#######",
    "      %+**#      ",
    "      %+**#      ",
    "      %+**#      ",
    "      %***#      ",
    "      %***#      ",
    "      #####      ",
};

// Vertical double arrow, 9 x 21.
const char* const kVerticalArrows[] = {
    "    #    ",
    "   %##   ",
    "  %#*##  ",
    " %#***## ",
    "####*####",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "#%%#*#%%#",
    " ##***## ",
    "  ##*##  ",
    "   ###   ",
    "    #    ",
};

// Horizontal double arrow, 21 x 9.
const char* const kHorizontalArrows[] = {
    "    #           #    ",
    "   %#           %#   ",
    "  %##           %##  ",
    " %#*#%%%%%%%%%%%#*## ",
    "##*****************##",
    " ##*#############*## ",
    "  ###           %##  ",
    "   ##           %#   ",
    "    #           #    ",
};

// Four-way move arrows, 23 x 23.
const char* const kMoveArrows[] = {
    "           #           ",
    "          %##          ",
    "         %#*##         ",
    "        %#***##        ",
    "       %#*****##       ",
    "      #####*#####      ",
    "     #    %*#    #     ",
    "    %#    %*#    %#    ",
    "   %##    %*#    %##   ",
    "  %#*#    %*#    %*##  ",
    " %#**#%%%%#*#%%%%#**## ",
    "##****************+**##",
    " ##**######*######**## ",
    "  ##*#    %*#    %*##  ",
    "   ###    %*#    %##   ",
    "    ##    %*#    %#    ",
    "     #    %*#    #     ",
    "      #%%%#*#%%%#      ",
    "       ##**+**##       ",
    "        ##***##        ",
    "         ##*##         ",
    "          ###          ",
    "           #           ",
};

// Circle with a diagonal bar, 20 x 20.
const char* const kNotAllowed[] = {
    "       %%%%%#       ",
    "     %%#****#%#     ",
    "    %#********##    ",
    "   %#*########*##   ",
    "  %#**#      ##*##  ",
    " %#***##      ##*## ",
    " %*###*##      ##*# ",
    "%#*# ##*##      %*##",
    "%**#  ##*##     %**#",
    "%**#   ##*##    %**#",
    "%**#    ##*##   %**#",
    "%**#     ##*##  %**#",
    "##*#      ##*## %*##",
    " %*##      ##*#%#*# ",
    " ##*##      ##+**## ",
    "  ##*##      %**##  ",
    "   ##*#%%%%%%#*##   ",
    "    ##********##    ",
    "     ###****###     ",
    "       ######       ",
};

// Diagonal double arrow, top-right to bottom-left, 14 x 14.
const char* const kRisingArrows[] = {
    "       #%%%%%#",
    "        ##+**#",
    "         %***#",
    "        %#***#",
    "       %#*####",
    "      %#*## ##",
    "     %#*##   #",
    "#   %#*##     ",
    "%# %#*##      ",
    "%#%#*##       ",
    "%+**##        ",
    "%***#         ",
    "%***##        ",
    "#######       ",
};

// Diagonal double arrow, top-left to bottom-right, 14 x 14.
const char* const kFallingArrows[] = {
    "%%%%%%#       ",
    "%+**##        ",
    "%***#         ",
    "%***##        ",
    "%###*##       ",
    "%# ##*##      ",
    "#   ##*##     ",
    "     ##*##   #",
    "      ##*## %#",
    "       ##*#%##",
    "        ##+**#",
    "         %***#",
    "        %#***#",
    "       #######",
};

// Kinds 2 to 12.
const FXStockCursorPicture kPictures[] = {
    {11, 19, 0, 0, kArrow},
    {9, 17, 4, 7, kTextBeam},
    {13, 22, 6, 11, kHourglass},
    {17, 17, 8, 8, kCross},
    {9, 21, 4, 10, kVerticalArrows},
    {21, 9, 10, 4, kHorizontalArrows},
    {23, 23, 11, 11, kMoveArrows},
    {20, 20, 10, 9, kNotAllowed},
    {14, 14, 6, 6, kRisingArrows},
    {14, 14, 7, 6, kFallingArrows},
    {13, 22, 6, 11, kHourglass},
};
// clang-format on

}  // namespace

const FXStockCursorPicture* fxstockcursor(uint32_t kind) {
  if (kind == 1) kind = 2;
  if (kind < 2 || kind > FXStockCursorLastKind) return nullptr;
  static_assert(std::size(kPictures) == FXStockCursorLastKind - 1);
  return &kPictures[kind - 2];
}
