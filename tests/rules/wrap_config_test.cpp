// The wrap-around keys of a configuration file: into the sections that read them (the host's PHOST, the
// lines before any header included; a master's %AMASTER), nowhere else, every other byte kept.
#include <gtest/gtest.h>

#include <string>

#include "rules/readers.h"
#include "rules/wrap_config.h"

namespace {

// The file's bytes after the wrap-around edits of a map.
std::string Edited(const char* path, const std::string& bytes, bool addAMaster, const Wrap& wrap) {
    // The list of edits is made once, from the file as it came in, because the range of the loop
    // is evaluated before its first pass. Each edit is then applied to the result of the one
    // before, so their order counts. With no edits the bytes come back as they were.
    std::string now = bytes;
    for (const ConfigEdit& edit : WrapConfigEdits(path, now, addAMaster, wrap)) {
        const ConfigEditResult r = EditConfiguration(now, edit);
        // A refused edit is reported without ending the loop: the fatal ASSERT macros need a
        // function that returns void, and this one returns the text.
        EXPECT_TRUE(r.ok) << "refused line " << r.refusedLine;
        now = r.bytes;
    }
    return now;
}

TEST(WrapConfig, PutsTheKeysWhereTheirReadersReadThem) {
    // Four different numbers, so that edges written in the wrong order show up: the file must read
    // 1200,1300,2800,2900. The 1000,1000,3000,3000 of GameWrap would look the same with x and y
    // exchanged.
    const Wrap small{true, 1200, 1300, 2800, 2900};
    struct Case {
        const char* what;
        // The name decides whose the lines before any header are: PHOST's in pconfig.src, in
        // either letter case, and AMASTER's in amaster.cfg.
        const char* path;
        std::string in;
        // True asks for an %AMASTER section where the file has none. With false, a section already
        // there still gets the keys.
        bool addAMaster;
        // NoWrap expects only the mode line, set to No: no rectangle is added, and one already
        // there keeps its numbers.
        Wrap wrap;
        // The whole file is compared, so line ends count too: a CR LF file must get its new lines
        // with CR LF.
        std::string out;
    } cases[] = {
        {"the host's file not there yet", "game/pconfig.src", "", false, GameWrap,
         "% PHOST\nAllowWraparoundMap = Yes\nWraparoundRectangle = 1000,1000,3000,3000\n"},
        {"no header, CR LF, comments, both keys present: the lines before any header are PHOST's",
         "PCONFIG.SRC",
         "# my game\r\nGameName = Test\r\nAllowWraparoundMap = No\r\n# the seam\r\n"
         "WraparoundRectangle = 0,0,2000,2000\r\n",
         false, small,
         "# my game\r\nGameName = Test\r\nAllowWraparoundMap = Yes\r\n# the seam\r\n"
         "WraparoundRectangle = 1200,1300,2800,2900\r\n"},
        {"no header, both keys absent: added after the last key line", "pconfig.src",
         "GameName = Test\r\n# end\r\n", false, GameWrap,
         "GameName = Test\r\nAllowWraparoundMap = Yes\r\nWraparoundRectangle = 1000,1000,3000,3000\r\n"
         "# end\r\n"},
        {"a key twice: both lines take the value; another section's key of the same name left", "pconfig.src",
         "% PHOST\nAllowWraparoundMap = No\nallowwraparoundmap=No\n% PCONTROL\nAllowWraparoundMap = No\n",
         false, GameWrap,
         "% PHOST\nAllowWraparoundMap = Yes\nallowwraparoundmap=Yes\nWraparoundRectangle = "
         "1000,1000,3000,3000\n% PCONTROL\nAllowWraparoundMap = No\n"},
        {"a flat map: the mode off, the rectangle left as it stands", "pconfig.src",
         "AllowWraparoundMap = Yes\nWraparoundRectangle = 0,0,2000,2000\n", false, NoWrap,
         "AllowWraparoundMap = No\nWraparoundRectangle = 0,0,2000,2000\n"},
        {"the host's file holding %AMASTER: the keys in both, its BorderWidth left", "pconfig.src",
         "GameName = Test\n%AMASTER\nBorderWidth = 40\n", false, small,
         "GameName = Test\nAllowWraparoundMap = Yes\nWraparoundRectangle = 1200,1300,2800,2900\n%AMASTER\n"
         "BorderWidth = 40\nAllowWraparoundMap = Yes\nWraparoundRectangle = 1200,1300,2800,2900\n"},
        {"a file with a % PHOST section is the host's whatever its name", "host.cfg", "% PHOST\nA = 1\n",
         false, GameWrap,
         "% PHOST\nA = 1\nAllowWraparoundMap = Yes\nWraparoundRectangle = 1000,1000,3000,3000\n"},
        {"the master's own file: its lines before any header are AMASTER's, no PHOST key put in",
         "amaster.cfg", "BorderWidth = 40\n", true, GameWrap,
         "BorderWidth = 40\nAllowWraparoundMap = Yes\nWraparoundRectangle = 1000,1000,3000,3000\n"},
        {"a master's file not there yet with amaster", "amaster.cfg", "", true, GameWrap,
         "%AMASTER\nAllowWraparoundMap = Yes\nWraparoundRectangle = 1000,1000,3000,3000\n"},
        {"the host's file and amaster: the section added at the end", "pconfig.src", "A = 1\n", true, NoWrap,
         "A = 1\nAllowWraparoundMap = No\n\n%AMASTER\nAllowWraparoundMap = No\n"},
        {"the host's file's % PMASTER section is never touched", "pconfig.src",
         "A = 1\n% PMASTER\nHomeworlds = 1\n", false, GameWrap,
         "A = 1\nAllowWraparoundMap = Yes\nWraparoundRectangle = 1000,1000,3000,3000\n% PMASTER\n"
         "Homeworlds = 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = Edited(c.path, c.in, c.addAMaster, c.wrap);
        EXPECT_EQ(out, c.out);
        // The result goes in as a new input, which catches keys or a section added again instead
        // of found: "A = 1" with amaster must still hold one %AMASTER after the second run.
        EXPECT_EQ(Edited(c.path, out, c.addAMaster, c.wrap), out) << "a second run changes nothing";
    }
    // A file that no reader of the keys reads gets none: a pmaster file.
    EXPECT_TRUE(WrapConfigEdits("pmaster.cfg", "% PMASTER\nHomeworlds = 1\n", false, GameWrap).empty());
    // With no text to go by, the name alone settles it: an empty pconfig.src is given a header and
    // keys, an empty pmaster.cfg nothing.
    EXPECT_TRUE(WrapConfigEdits("pmaster.cfg", "", false, GameWrap).empty());
}

} // namespace
