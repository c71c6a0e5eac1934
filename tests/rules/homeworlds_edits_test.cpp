// Which configuration file of a run gets the homeworlds' block, and into which section: a master's own
// file always; the host's file unless the master's own file is named too and the host's holds no section
// of that master.
#include "rules/homeworlds.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(HomeworldsEdits, TheBlockGoesToTheMastersFileOrTheHostsThatHoldsItsSection) {
    const MasterBlock pmaster = {"PMASTER", "% PMASTER", "=", {{"Homeworlds", "1, 2"}}};
    const MasterBlock amaster = {"AMASTER", "%AMASTER", " = ", {{"Homeworlds", "1, 2"}}};
    struct Case {
        const char* path;
        const char* bytes;
        const MasterBlock* block;
        bool masterFileToo;
        int edits;
        const char* unheaded; // the section of the lines before any header, where there is an edit
    };
    const Case cases[] = {
        {"pmaster.cfg", "", &pmaster, false, 1, "PMASTER"},
        {"pmaster.cfg", "", &pmaster, true, 1, "PMASTER"},
        {"game/PConfig.SRC", "", &pmaster, false, 1, "PHOST"},
        {"game/pconfig.src", "", &pmaster, true, 0, ""},
        {"game/pconfig.src", "% PHOST\n% pmaster\nHomeworlds = 3\n", &pmaster, true, 1, "PHOST"},
        {"host.cfg", "%PHOST\nGameName = x\n", &pmaster, false, 1, "PHOST"},
        {"host.cfg", "%PHOST\n%PMASTER\n", &amaster, true, 0, ""},
        {"host.cfg", "%PHOST\n% AMaster\n", &amaster, true, 1, "PHOST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.block->section +
                     (c.masterFileToo ? " with a master's file" : ""));
        const std::vector<ConfigEdit> edits = HomeworldsEditsFor(*c.block, c.path, c.bytes, c.masterFileToo);
        ASSERT_EQ(static_cast<int>(edits.size()), c.edits);
        if (c.edits == 0) continue;
        EXPECT_EQ(edits[0].section, c.block->section);
        EXPECT_EQ(edits[0].unheaded, c.unheaded);
        EXPECT_EQ(edits[0].header, c.block->header);
    }
}

} // namespace
