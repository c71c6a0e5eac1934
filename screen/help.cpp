// The online help (F1: the command hints and the parameters of the chosen galaxy type) and the
// extra page (F10: running kosmiq on this system). Both wait for one key.
#include "screen/help.h"

#include "generators/shapes.h"
#include "platform/graphics.h"
#include "screen/graphics_start.h"
#include "screen/prompts.h"

namespace {

// One line of the help page's left column. The row is a text row that PutAt turns into pixels, and
// the colour is set anew for each line because headings and body text differ.
struct HelpLine {
    int32_t row;
    int colour;
    const char* text;
};

// Rows are absolute, so a number left out, such as 8 or 27, leaves a blank line, and inserting a
// line means renumbering those after it. Text wider than two thirds of the screen height runs into
// the shape's block on the right. With a GetMaxY of 479, row 31 would start at 434, already below
// the top of the banner's title at 426.
const HelpLine LeftColumn[] = {
    {5, 14, "IDs on/off: "},
    {6, 15, "If switch is <ON>, the planetary IDs"},
    {7, 15, "will be shown at zoom >= 2"},
    {9, 14, "load/save/import/export/exit/quit:"},
    {10, 15, "The xyplan.dat file contains the coordinates"},
    {11, 15, "of the planets used by PLANETS and HOST."},
    {12, 15, "If you leave KOSMIQ with <exit>, the current"},
    {13, 15, "map will be saved as 'xyplan.dat' file into"},
    {14, 15, "the current directory (-->'KOSMIxxx <PATH>')."},
    {15, 15, "The current map can also be saved into a file"},
    {16, 15, "with a different filename with <F3>."},
    {17, 15, "Those maps can be re-loaded with <F2> (after"},
    {18, 15, "starting, KOSMIQ always loads 'xyplan.dat'). "},
    {19, 15, "Problem: The xyplan.dat file can't be edited"},
    {20, 15, "with a text editor, the coordinates are hidden"},
    {21, 15, "for normal users."},
    {22, 15, "Solution: With EXPORT (<E>) the coordinates can"},
    {23, 15, "be saved into a *text* file. These text files can"},
    {24, 15, "easily be watched from dos shell. Use a normal"},
    {25, 15, "text editor for editing!"},
    {26, 15, "These files must be loaded with IMPORT (<I>)."},
    {28, 14, "FIX planets:"},
    {29, 15, "Marks a planet (draws red circle around it) and"},
    {30, 15, "shows coordinates on screen. (necessary for setup)"},
};

// Carries no colour, unlike HelpLine: ShowExtraPage draws all of these lines in one.
struct TypeLine {
    int32_t row;
    const char* text;
};

const char* const ExtraTitle = "kosmiq on Linux";

// Four blocks: rows 5-9, 11-16, 18-23 and 25-29.
const TypeLine ExtraLines[22] = {
    {5, "kosmiq [options] [PATH]   edits the map of the game in the directory PATH"},
    {6, "  --video=window|headless  a window on the desktop, or drawn in memory only"},
    {7, "  --driver=cga|ega|vga|herc|att|pc3270  the adapter, and so the screen size"},
    {8, "  --keys=FILE  key presses from a script   --screenshot=FILE  last screen as PNG"},
    {9, "  --seed=N  the same random maps on every run   --help  all options"},
    {11, "A key script (at most 4 MiB) is a text file: each character is its key (line"},
    {12, "ends are left out), other keys are names in brackets: <enter> <esc> <space>"},
    {13, "<bs> <tab> <f1>..<f12> <up> <down> <left> <right> <pgup> <pgdn> <home> <end>"},
    {14, "<ins> <del>, <lt> for '<', <0x41> any code; <shot:NAME.png> saves the screen."},
    {15, "Example: t3<enter>n<shot:circle.png>x  (circle, generate, picture, exit)"},
    {16, "When the script has no keys left, the editor ends as if the window closed."},
    {18, "A closed or lost window, a quit signal or a script without keys ends kosmiq"},
    {19, "as <q> would, but a map with changes that no file holds is first written to"},
    {20, "recover.dat in PATH (the map before a generation that was cut off); when that"},
    {21, "is taken, to recover1.dat .. recover9.dat, then over the oldest of the ten."},
    {22, "Load it with <F2>, its name and <enter>. At start kosmiq names the newest one"},
    {23, "in the window title. A name for <F2> ends at its 12th character."},
    {25, "<x> saves xyplan.dat into PATH; <F3> saves under other names, <F2> loads them."},
    {26, "In names '\\' works as '/', and letter case does not matter: XYPLAN.DAT finds"},
    {27, "xyplan.dat. <E> and <I> write and read the map as a plain text table."},
    {28, "kosmiq-map check FILE tells what the game's readers will see of the map, and"},
    {29, "whether a ship screen (330 x 290) holds more than 50 planets: run it first."},
};

// Here x is in pixels but row is in text rows. The height is divided before the multiplication,
// which keeps the rows evenly spaced: with a GetMaxY of 479 a row is 14 pixels, so row 5 starts at
// 70. Colour and font are whatever the caller set last.
void PutAt(int32_t x, int32_t row, const char* text) {
    MoveTo(x, row * (GetMaxY() / 32));
    OutText(text);
}

} // namespace

// Nothing is restored on return: the help text still fills the screen, so the caller has to redraw
// its own.
void ShowHelpPage(int32_t galaxyType) {
    // The clearing must come first, because DrawBanner only draws over what is there.
    ClearDevice();
    DrawBanner();
    const int32_t h = GetMaxY();
    // Colour and font are set after the banner, which changes both.
    SetColor(12);
    SetTextStyle(TriplexFont, 0, 6);
    OutTextXY(0, 0, "O N L I N E - H E L P");

    // The right column's left edge is taken from the screen height, not its width: 319 for a
    // GetMaxY of 479.
    const int32_t right = (2 * h) / 3;
    // Replaces the large title font before the columns, which are laid out for small text.
    SetTextStyle(SmallFont, 0, 4);
    for (const HelpLine& line : LeftColumn) {
        SetColor(line.colour);
        PutAt(0, line.row, line.text);
    }
    // A loaded map has type 0 and no parameters to explain, so the right side stays empty. For a
    // positive type without a row only the heading appears. Help entries with a null text are
    // unused places in the row's block and are skipped.
    if (galaxyType > 0) {
        SetColor(14);
        PutAt(right, 5, "map type definition:");
        PutAt(right, 6, "~~~~~~~~~~~~~~~~~~~~");
        SetColor(15);
        // The shape's block: its name on row 7, its description and one line per parameter.
        if (const ShapeRow* shape = ShapeOfType(galaxyType))
            for (const ShapeHelpLine& line : shape->help)
                if (line.text != nullptr) PutAt(right, line.row, line.text);
    }
    // Puts the default font back before waiting, so that text drawn after this page does not come
    // out in the small one.
    SetTextStyle(DefaultFont, 0, 1);
    WaitForKey();
}

// Built like the help page, but with no argument, since its text does not depend on the map or the
// shape. It also leaves its text on the screen when it returns.
void ShowExtraPage() {
    ClearDevice();
    DrawBanner();
    // The title font has to follow DrawBanner, which ends by selecting the default font.
    SetTextStyle(GothicFont, 0, 6);
    SetColor(12);
    OutTextXY(0, 0, ExtraTitle);
    // The lines start at the left edge in the default font, 8 pixels a character at size 1, so a
    // screen 640 pixels wide holds 80 characters of a line.
    SetTextStyle(DefaultFont, 0, 1);
    SetColor(10);
    for (const TypeLine& line : ExtraLines)
        PutAt(0, line.row, line.text);
    SetTextStyle(DefaultFont, 0, 1);
    WaitForKey();
}
