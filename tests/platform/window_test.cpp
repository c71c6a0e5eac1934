// The window display through SDL's offscreen video driver: start, keys as DOS delivered them, close, failure.
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keyscript.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// The window display runs without a screen here: SetUp names SDL's offscreen driver, connects,
// selects the window and only then starts graphics. Key and Text push events into SDL's queue, and
// the tests read them back through ReadKey as character codes. The display kind outlasts a test,
// so TearDown and the failure tests set it back to headless. Those failure tests do without the
// fixture, because they need surroundings in which no window can open.
class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        char reason[256];
        ASSERT_TRUE(ConnectWindowDisplay(reason, sizeof reason)) << reason;
        SetDisplayKind(DisplayKind::Window);
        int d = Detect, m = 0;
        InitGraph(d, m, "");
        ASSERT_EQ(GraphResult(), grOk) << DisplayFailureReason();
        ASSERT_STREQ(DisplayFailureReason(), "");
    }
    void TearDown() override {
        StopKeyScript();
        CloseGraph();
        SetDisplayKind(DisplayKind::Headless);
    }
    static void Key(SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    // SDL reports typed characters as text events, apart from the key events. snprintf cuts what
    // does not fit into the event's fixed array and always ends it with a zero.
    static void Text(const char* s) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", s);
        SDL_PushEvent(&e);
    }
};

TEST_F(Window, RunsAKeyScriptAndTakesAShot) {
    SetColor(10);
    Circle(320, 240, 100);
    std::string shot = ::testing::TempDir() + "kosmiq_window_shot.png";
    std::string script = "n<F1><shot:" + shot + ">";
    char error[300];
    ASSERT_TRUE(UseKeyScriptText(script.c_str(), error, sizeof error)) << error;
    EXPECT_FALSE(KeyPressed());
    EXPECT_EQ(ReadKey(), 'n');
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_EQ(ReadKey(), KeyF1);
    RefreshDisplay();
    try {
        // The shot stands after the last key, so it is taken within this call, before the end of
        // the script is thrown; the file can be looked for only afterwards.
        ReadKey();
        ADD_FAILURE() << "the script has ended";
    } catch (const QuitRequest& q) {
        EXPECT_EQ(q.status, ExitScriptEnded);
    }
    EXPECT_EQ(access(shot.c_str(), F_OK), 0);
    std::remove(shot.c_str());
}

TEST_F(Window, KeyEventsBecomeDosCharacters) {
    Text("aZ ");
    Key(SDLK_RETURN);
    Key(SDLK_BACKSPACE);
    Key(SDLK_ESCAPE);
    Key(SDLK_TAB);
    Key(SDLK_F1);
    Key(SDLK_F10);
    Key(SDLK_F12);
    Key(SDLK_PAGEDOWN);
    Key(SDLK_KP_8, KMOD_NONE); // NumLock off: the cursor key
    Key(SDLK_KP_8, KMOD_NUM);  // NumLock on: its digit comes as text
    Text("8");
    Key(SDLK_KP_ENTER);
    Key(SDLK_LSHIFT); // no character
    // A cursor or function key takes two entries, 0 and its code. Keypad 8 appears as 0, 72 with
    // NumLock off and as '8' from the text event with it on; the key event of the second gives
    // nothing, or there would be one code too many.
    const int expected[] = {'a', 'Z', ' ', 13, 8, 27, 9, 0, 59, 0, 68, 0, 134, 0, 81, 0, 72, '8', 13};
    EXPECT_TRUE(KeyPressed());
    for (int k : expected)
        EXPECT_EQ(ReadKey(), k);
}

TEST_F(Window, ClosingTheWindowIsAQuitRequest) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    try {
        ReadKey();
        ADD_FAILURE() << "the close was not reported";
    } catch (const QuitRequest& q) {
        // The same status as for a quit by signal.
        EXPECT_EQ(q.status, ExitQuitByUser);
        EXPECT_STREQ(q.why, "window closed");
    }
}

TEST_F(Window, SecondStartAndModeChangeWork) {
    SetGraphMode(1);
    EXPECT_EQ(GetMaxY(), 349);
    RefreshDisplay();
    int d = Detect, m = 0;
    // Started again with no CloseGraph in between. Detect takes the mode of 480 lines, so the last
    // row goes from 349 back to 479.
    InitGraph(d, m, "");
    EXPECT_EQ(GraphResult(), grOk);
    EXPECT_EQ(GetMaxY(), 479);
}

TEST(WindowFailure, NoDisplayIsRefusedNotTakenOffscreen) {
    // SDL alone would take its offscreen driver here.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    SetDisplayKind(DisplayKind::Window);
    // A variable that is unset and one that is empty must both count as no driver named. The cast
    // gives the two list elements one type, without which the loop would not compile.
    for (const char* named : {static_cast<const char*>(nullptr), ""}) {
        named != nullptr ? setenv("SDL_VIDEODRIVER", named, 1) : unsetenv("SDL_VIDEODRIVER");
        char reason[256];
        EXPECT_FALSE(ConnectWindowDisplay(reason, sizeof reason));
        EXPECT_STREQ(reason, "no display (DISPLAY is not set)");
        int d = Detect, m = 0;
        InitGraph(d, m, "");
        EXPECT_LT(GraphResult(), 0);
        EXPECT_STREQ(DisplayFailureReason(), "no display (DISPLAY is not set)");
    }
    SetDisplayKind(DisplayKind::Headless);
}

TEST(WindowFailure, ReportsWhyNoWindowOpened) {
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    char reason[256];
    EXPECT_FALSE(ConnectWindowDisplay(reason, sizeof reason));
    SetDisplayKind(DisplayKind::Window);
    int d = Detect, m = 0;
    InitGraph(d, m, "");
    EXPECT_LT(GraphResult(), 0);
    EXPECT_LT(d, 0);
    // The wording for an unknown driver is left open; the test asks only that there is a reason.
    EXPECT_STRNE(DisplayFailureReason(), "");
    SetDisplayKind(DisplayKind::Headless);
    // The failed start left a negative value in d, so detection has to be asked for anew.
    d = Detect;
    InitGraph(d, m, "");
    EXPECT_EQ(GraphResult(), grOk);
    // A start that succeeds clears the reason of the failed one before it.
    EXPECT_STREQ(DisplayFailureReason(), "");
    CloseGraph();
}

} // namespace
