// The banner under the map square: where its two lines stand at each screen height, and the style it leaves.
#include "screen/graphics_start.h"

#include "platform/display.h"
#include "platform/drivers.h"
#include "platform/graphics.h"

#include <gtest/gtest.h>

namespace {

// Inclusive pixel bounds; -1 means the colour was not found, so a line that was never drawn fails
// the lower-bound checks on its top.
struct Extent {
    int top = -1, bottom = -1, right = -1;
};

// Scans row by row: the first matching row fixes top, each later one moves bottom, and right keeps
// the maximum over all rows.
Extent ColourExtent(int colour) {
    Extent e;
    const int w = GetMaxX() + 1;
    for (int y = 0; y <= GetMaxY(); ++y)
        for (int x = 0; x < w; ++x)
            if (FrameBuffer()[y * w + x] == colour) {
                if (e.top < 0) e.top = y;
                e.bottom = y;
                if (x > e.right) e.right = x;
            }
    return e;
}

} // namespace

TEST(Banner, LinesByScreenHeight) {
    // title and credit are the highest rows allowed for each line's first coloured pixel, with 8
    // rows of slack: on vga the title may start at 426 to 434.
    const struct {
        const char* word;
        int h, title, credit;
    } cases[] = {{"vga", 479, 426, 449}, {"ega", 349, 310, 327}, {"cga", 199, 177, 186}};
    for (const auto& c : cases) {
        SetDisplayKind(DisplayKind::Headless);
        int driver = 0, mode = 0;
        ASSERT_TRUE(DriverFromName(c.word, &driver, &mode));
        SetDetectedDriver(driver, mode);
        char failure[512];
        ASSERT_TRUE(StartGraphics(failure, sizeof failure)) << failure;
        ASSERT_EQ(GetMaxY(), c.h);
        // A font and size unlike the normal ones, so the text measurements at the end show that
        // DrawBanner itself resets the style.
        SetTextStyle(GothicFont, 0, 5);
        PutPixel(600, 5, 14); // the banner clears nothing
        DrawBanner();
        EXPECT_EQ(FrameBuffer()[5 * (GetMaxX() + 1) + 600], 14);
        // The two lines are told apart by colour alone.
        const Extent title = ColourExtent(13);
        const Extent credit = ColourExtent(5);
        EXPECT_GE(title.top, c.title) << c.word;
        EXPECT_LE(title.top, c.title + 8) << c.word;
        EXPECT_GE(credit.top, c.credit) << c.word;
        EXPECT_LE(credit.top, c.credit + 8) << c.word;
        EXPECT_GT(credit.right, 200) << c.word;
        EXPECT_LT(credit.right, 639) << c.word << ": the credit line fits the screen";
        // Back to the normal style: the 8 by 8 font at size 1.
        EXPECT_EQ(TextHeight("M"), 8);
        EXPECT_EQ(TextWidth("MM"), 16);
        CloseGraph();
    }
    SetDetectedDriver(0, 0);
}
