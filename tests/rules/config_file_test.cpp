// The configuration editor on real-looking files: its section found as the programs find it, keys set
// where they stand and added where they are missing, every other byte kept.
#include <gtest/gtest.h>

#include <string>

#include "rules/config_file.h"

namespace {

// Whole files go through EditConfiguration as strings and the bytes that come back are compared,
// with nothing on disk. PMaster builds the same edit throughout, two keys for the section PMASTER;
// unheaded names the section that owns the lines before the first header, so one file can give
// different results for "PHOST" and "PMASTER". A result holds either the new bytes with a record
// of each change, or the number of the refused line. HoldsSection is tried separately on the
// matching of headers.
ConfigEdit PMaster(const char* unheaded) {
    return {"PMASTER", unheaded, "% PMASTER", "=", {{"Homeworlds", "5, 6"}, {"HomeworldsRadius", "0"}}};
}

TEST(ConfigFile, SetsAndAddsKeysKeepingEveryOtherByte) {
    // A key that is there keeps its spelling and the blanks round its '=', so "HOMEWORLDS  =  1, 2
    // " becomes "HOMEWORLDS  =  5, 6", without the blank that ended the old line. An added key
    // takes the "=" of the edit and the file's line ends. It goes after the section's last key,
    // whichever that is: in the second case behind Other = x, ahead of the next header.
    struct Case {
        const char* what;
        const char* unheaded;
        std::string in, out;
        bool sectionAdded;
    } cases[] = {
        {"the host's file, CR LF, comments, one key present and one missing, a header in other letters",
         "PHOST",
         "# host\r\nGameName = Test\r\nHomeworlds = 9\r\n\r\n%  pMaster \r\n# the master's\r\n"
         "HOMEWORLDS  =  1, 2 \r\n\r\n# next\r\n% PCONTROL\r\nX = 1\r\n",
         "# host\r\nGameName = Test\r\nHomeworlds = 9\r\n\r\n%  pMaster \r\n# the master's\r\n"
         "HOMEWORLDS  =  5, 6\r\nHomeworldsRadius=0\r\n\r\n# next\r\n% PCONTROL\r\nX = 1\r\n",
         false},
        {"the master's own file: the lines before any header are its section", "PMASTER",
         "# mine\nHomeworldsRadius = 300\nOther = x\n% PHOST\nHomeworlds = 1\n",
         "# mine\nHomeworldsRadius = 0\nOther = x\nHomeworlds=5, 6\n% PHOST\nHomeworlds = 1\n", false},
        {"the same key twice, and the section in two places: each occurrence set, the missing key after "
         "the last place's last key",
         "PHOST", "% PMASTER\nHomeworlds=1\nHomeworlds=2\n% PHOST\nA=1\n%PMASTER\nB=2\n# end\n",
         "% PMASTER\nHomeworlds=5, 6\nHomeworlds=5, 6\n% PHOST\nA=1\n%PMASTER\nB=2\nHomeworldsRadius=0\n"
         "# end\n",
         false},
        {"the section absent: added at the end, after a blank line, with the file's line ends", "PHOST",
         "% PHOST\r\nA = 1\r\n",
         "% PHOST\r\nA = 1\r\n\r\n% PMASTER\r\nHomeworlds=5, 6\r\nHomeworldsRadius=0\r\n", true},
        {"a last line without its end, and a header with no key under it", "PHOST", "% PMASTER\nHomeworlds=1",
         "% PMASTER\nHomeworlds=5, 6\nHomeworldsRadius=0\n", false},
        {"a header alone: the keys after it", "PHOST", "% PMASTER\n\n% PHOST\n",
         "% PMASTER\nHomeworlds=5, 6\nHomeworldsRadius=0\n\n% PHOST\n", false},
        {"lines another section's reader might refuse are never read", "PHOST",
         "this line has no equals sign\n% OTHER\nnor this one\n",
         "this line has no equals sign\n% OTHER\nnor this one\n\n% PMASTER\nHomeworlds=5, "
         "6\nHomeworldsRadius=0\n",
         true},
        {"a master's own file of comments only: the section added with its header", "PMASTER",
         "# nothing yet\n", "# nothing yet\n\n% PMASTER\nHomeworlds=5, 6\nHomeworldsRadius=0\n", true},
        {"a new file", "PHOST", "", "% PMASTER\nHomeworlds=5, 6\nHomeworldsRadius=0\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ConfigEditResult r = EditConfiguration(c.in, PMaster(c.unheaded));
        // Leaves the whole test at the first refusal, since there are no bytes to compare then.
        ASSERT_TRUE(r.ok) << "refused line " << r.refusedLine;
        EXPECT_EQ(r.bytes, c.out);
        // True only where the header itself had to be written. Keys added under a header that was
        // there, or among the master's own unheaded lines, leave it false; unheaded comments alone
        // do not make a section.
        EXPECT_EQ(r.sectionAdded, c.sectionAdded);
        // Editing again changes nothing: the keys are there with their values.
        EXPECT_EQ(EditConfiguration(r.bytes, PMaster(c.unheaded)).bytes, r.bytes);
    }
}

TEST(ConfigFile, SaysWhereEachKeyWent) {
    const ConfigEditResult r =
        EditConfiguration("% PMASTER\nA=1\nHomeworlds=1\nHomeworlds=2\n", PMaster("PHOST"));
    ASSERT_TRUE(r.ok);
    // Two settings but three changes, because a key that stands twice is reported for each of its
    // lines.
    ASSERT_EQ(r.changes.size(), 3u);
    EXPECT_EQ(r.changes[0].setting, 0);
    EXPECT_EQ(r.changes[0].line, 3);
    EXPECT_FALSE(r.changes[0].added);
    EXPECT_EQ(r.changes[1].line, 4);
    EXPECT_EQ(r.changes[2].setting, 1);
    EXPECT_EQ(r.changes[2].line, 5);
    EXPECT_TRUE(r.changes[2].added);
}

TEST(ConfigFile, RefusesALineItsReaderRefusesWithItsNumber) {
    // Line 4, within the section, has no '='; the same in the host's own lines or another section is
    // not the master's to refuse.
    const std::string file = "no equals here\n% PMASTER\nHomeworlds=1\n  Homeworlds 5\n% PHOST\nnone\n";
    const ConfigEditResult r = EditConfiguration(file, PMaster("PHOST"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.refusedLine, 4);
    EXPECT_EQ(r.bytes, "");
    const ConfigEditResult own = EditConfiguration(file, PMaster("PMASTER"));
    EXPECT_FALSE(own.ok);
    EXPECT_EQ(own.refusedLine, 1);
}

TEST(ConfigFile, TellsASectionByItsHeader) {
    EXPECT_TRUE(HoldsSection("# x\n  %  phost\nA=1\n", "PHOST"));
    // Blanks inside the name are passed over as well, so P HOST is still PHOST.
    EXPECT_TRUE(HoldsSection("%P HOST\r\n", "PHOST"));
    // The '%' must be the first character after any blanks, so neither a key called PHOST nor a
    // header behind '#' counts.
    EXPECT_FALSE(HoldsSection("PHOST = 1\n# % PHOST\n", "PHOST"));
    // The whole name must match; beginning with PHOST is not enough.
    EXPECT_FALSE(HoldsSection("% PHOSTS\n", "PHOST"));
}

} // namespace
