// Key scripts in place of the keyboard: the tokens, their errors, shots, and the quit requests.
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keyscript.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Each test starts graphics on the headless display, hands over a script as text or as a file, and
// draws its keys out again through ReadKey and KeyPressed. Keys and Error stand for the two
// outcomes of UseKeyScriptText: codes read from an accepted script, or the message of a refused
// one. The script and the typed keys belong to the process and not to the fixture, so TearDown
// stops the script before graphics close, and tests that want a bare keyboard call StopKeyScript
// themselves. A script with nothing left shows as a thrown QuitRequest, not as a key code.
class Scripts : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDisplayKind(DisplayKind::Headless);
        int d = Detect, m = 0;
        InitGraph(d, m, "");
        ASSERT_EQ(GraphResult(), grOk);
    }
    void TearDown() override {
        StopKeyScript();
        CloseGraph();
    }
    // A key without a character counts twice in n, as ReadKey gives 0 and then its code: "1<F1>"
    // takes three reads. With n too large ReadKey throws QuitRequest, which is not caught here and
    // fails the test; with n too small the rest of the script stays for later reads.
    static std::vector<int> Keys(const char* script, int n) {
        char error[200] = "";
        EXPECT_TRUE(UseKeyScriptText(script, error, sizeof error)) << error;
        std::vector<int> keys;
        for (int i = 0; i < n; ++i)
            keys.push_back(ReadKey());
        return keys;
    }
    static std::string Error(const char* script) {
        char error[200] = "";
        EXPECT_FALSE(UseKeyScriptText(script, error, sizeof error)) << script;
        return error;
    }
};

TEST_F(Scripts, EveryTokenGivesItsKeys) {
    // Hexadecimal digits count in either case, so <0xfF> is 255. A plain '<' opens a token, hence
    // <lt> for the character itself.
    EXPECT_EQ(Keys("<Enter><BS><Esc><Tab><Space><lt><0x41><0xfF>", 8),
              (std::vector<int>{13, 8, 27, 9, ' ', '<', 'A', 255}));
    // F1 to F10 run from 59 to 68, but F11 and F12 are 133 and 134, so codes reckoned on from F1
    // would be wrong for the last two.
    EXPECT_EQ(Keys("<F1><F2><F3><F4><F5><F6><F7><F8><F9><F10><F11><F12>", 24),
              (std::vector<int>{0, 59, 0, 60, 0, 61, 0, 62, 0, 63,  0, 64,
                                0, 65, 0, 66, 0, 67, 0, 68, 0, 133, 0, 134}));
    EXPECT_EQ(Keys("<Up><Down><Left><Right><PgUp><PgDn><Home><End><Ins><Del>", 20),
              (std::vector<int>{0, 72, 0, 80, 0, 75, 0, 77, 0, 73, 0, 81, 0, 71, 0, 79, 0, 82, 0, 83}));
}

TEST_F(Scripts, TokensIgnoreCaseAndLineBreaksAreSkipped) {
    EXPECT_EQ(Keys("<enter><ENTER><eNtEr><pgdn><LT><0X0a>", 7),
              (std::vector<int>{13, 13, 13, 0, 81, '<', 10}));
    // CR and LF give no key, while a space and a '>' outside a token stand for themselves. Five
    // keys are read, which leaves the closing tab unread.
    EXPECT_EQ(Keys("a\r\nb\nc >\t", 5), (std::vector<int>{'a', 'b', 'c', ' ', '>'}));
}

TEST_F(Scripts, UnknownTokensAreRefusedWithTheirPosition) {
    // Line and column count from 1 and point at the '<': the second line is cd<Foo>e, so the token
    // is at 2:3.
    EXPECT_EQ(Error("ab\ncd<Foo>e"), "keys:2:3: unknown key token <Foo>");
    EXPECT_EQ(Error("<Enter"), "keys:1:1: unknown key token <Enter");
    // CR LF counts as one line end. After x and an empty line, two blanks stand before the '<',
    // which gives 3:3.
    EXPECT_EQ(Error("x\r\n\r\n  <F13>"), "keys:3:3: unknown key token <F13>");
    EXPECT_EQ(Error("<0x4>"), "keys:1:1: unknown key token <0x4>");
    EXPECT_EQ(Error("<shot:>"), "keys:1:1: unknown key token <shot:>");
    // A token cannot run over a line end, and the message quotes it only up to the break.
    EXPECT_EQ(Error("<Ent\ner>"), "keys:1:1: unknown key token <Ent");
    // A refused script changes nothing: the one before goes on.
    EXPECT_EQ(Keys("pq", 1), std::vector<int>{'p'});
    // Only p has been read so far, so the q that follows shows that the refusal kept the reading
    // position as well as the script.
    Error("<bad>");
    EXPECT_EQ(ReadKey(), 'q');
}

TEST_F(Scripts, EndOfScriptIsAQuitRequestAndNoKeyIsEverWaiting) {
    char error[200];
    ASSERT_TRUE(UseKeyScriptText("1<F1>", error, sizeof error));
    EXPECT_TRUE(KeyScriptActive());
    // False although three codes are left: code that polls for a key is not interrupted by a
    // running script.
    EXPECT_FALSE(KeyPressed());
    EXPECT_EQ(ReadKey(), '1');
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_EQ(ReadKey(), KeyF1);
    try {
        // Without the failure after this call, a ReadKey that returned a code would let the test
        // pass.
        ReadKey();
        ADD_FAILURE() << "the script had no key left";
    } catch (const QuitRequest& q) {
        EXPECT_EQ(q.status, ExitScriptEnded);
        EXPECT_STREQ(q.why, "key script ended");
    }
    // A second script starts over.
    EXPECT_EQ(Keys("z", 1), std::vector<int>{'z'});
}

TEST_F(Scripts, HeadlessWithoutScriptHasNoKeyboard) {
    StopKeyScript();
    EXPECT_FALSE(KeyScriptActive());
    EXPECT_FALSE(KeyPressed());
    try {
        // This relies on no typed key being left in the buffer, since ReadKey would return that
        // one instead of throwing.
        ReadKey();
        ADD_FAILURE() << "no key can come";
    } catch (const QuitRequest& q) {
        EXPECT_EQ(q.status, ExitNoKeyboard);
    }
}

TEST_F(Scripts, TypedKeysWaitInTheBufferButNotWhileAScriptRuns) {
    StopKeyScript();
    TypeKey('a');
    EXPECT_TRUE(KeyPressed());
    EXPECT_TRUE(KeyPressed()); // looking does not take it
    char error[200];
    ASSERT_TRUE(UseKeyScriptText("b", error, sizeof error));
    EXPECT_FALSE(KeyPressed());
    EXPECT_EQ(ReadKey(), 'b');
    // The typed key was held back and not dropped, so it comes next once the script is stopped.
    StopKeyScript();
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_FALSE(KeyPressed());
}

TEST_F(Scripts, SignalsAreQuitRequestsAtTheNextKeyCheck) {
    // Must come before the first raise, as the default action of these three signals ends the
    // process.
    InstallQuitSignals();
    char error[200];
    ASSERT_TRUE(UseKeyScriptText("abc", error, sizeof error));
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        // raise returns only after the handler has run, so the request is already pending at the
        // KeyPressed below.
        std::raise(sig);
        try {
            KeyPressed();
            ADD_FAILURE() << "signal " << sig << " not reported";
        } catch (const QuitRequest& q) {
            EXPECT_EQ(q.status, ExitQuitByUser);
        }
        EXPECT_FALSE(KeyPressed()); // reported once
    }
    // One throw uses up the request, so each call below needs a signal of its own. The script
    // still holds abc, so the throw from ReadKey cannot be the end of the script.
    std::raise(SIGTERM);
    EXPECT_THROW(ReadKey(), QuitRequest);
    std::raise(SIGTERM);
    EXPECT_THROW(RefreshDisplay(), QuitRequest);
}

TEST_F(Scripts, ShotsAreTakenWhenTheReaderGetsThereFromTheStartDirectory) {
    char tmpl[] = "/tmp/kosmiq_shotXXXXXX";
    // mkdtemp writes the name it chose into the array, which is why the template is not a string
    // literal.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl, sub = dir + "/game";
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // The order matters: dir is remembered while it is current, and only then does the test move
    // to sub, so that one.png must appear in dir and not in sub.
    RememberStartDirectory();
    ASSERT_EQ(chdir(sub.c_str()), 0); // as the editor does
    // An absolute name is taken as it is: a folder of its own, apart from the start directory.
    char elsewhere[] = "/tmp/kosmiq_abs_shotXXXXXX";
    ASSERT_NE(mkdtemp(elsewhere), nullptr);
    const std::string absolute = std::string(elsewhere) + "/shot.png";
    char error[200];
    ASSERT_TRUE(UseKeyScriptText(("a<shot:one.png>b<SHOT:" + absolute + ">").c_str(), error, sizeof error));
    std::string one = dir + "/one.png";
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_NE(access(one.c_str(), F_OK), 0); // not yet reached
    // A shot gives no key of its own; it is taken on the way from a to b, within this call.
    EXPECT_EQ(ReadKey(), 'b');
    EXPECT_EQ(access(one.c_str(), F_OK), 0);
    EXPECT_NE(access((sub + "/one.png").c_str(), F_OK), 0);
    EXPECT_THROW(ReadKey(), QuitRequest); // the last shot is taken, then the script has ended
    EXPECT_EQ(access(absolute.c_str(), F_OK), 0);
    std::remove(absolute.c_str());
    rmdir(elsewhere);
    std::remove(one.c_str());
    rmdir(sub.c_str());
    rmdir(dir.c_str());
    // The working directory and the remembered one outlast the test, and both would otherwise name
    // folders that were just removed.
    ASSERT_EQ(chdir(here), 0);
    RememberStartDirectory();
}

TEST_F(Scripts, ScriptFiles) {
    char path[] = "/tmp/kosmiq_keysXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const char text[] = "x<Down>\n<Bad>";
    // sizeof counts the closing zero byte, which must not get into the file.
    ASSERT_EQ(write(fd, text, sizeof text - 1), ssize_t(sizeof text - 1));
    close(fd);
    char error[300] = "";
    EXPECT_FALSE(UseKeyScriptFile(path, error, sizeof error));
    EXPECT_EQ(std::string(error), std::string(path) + ":2:1: unknown key token <Bad>");
    // Without O_TRUNC the eight new bytes would leave the old <Bad> standing behind them, and the
    // script would be refused again.
    fd = open(path, O_WRONLY | O_TRUNC);
    ASSERT_EQ(write(fd, "x<Down>\n", 8), 8);
    close(fd);
    ASSERT_TRUE(UseKeyScriptFile(path, error, sizeof error)) << error;
    EXPECT_EQ(ReadKey(), 'x');
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_EQ(ReadKey(), KeyDown);
    std::remove(path);
    EXPECT_FALSE(UseKeyScriptFile(path, error, sizeof error));
    EXPECT_NE(std::string(error).find(path), std::string::npos);
}

} // namespace
