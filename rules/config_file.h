// The configuration files of the game's programs (the host's, the master programs'), edited as their
// readers take them: keys set to new values in one section, every other byte kept. Bytes in, bytes
// out; no files, no messages.
//
// A file is lines (LF or CR LF ends). A header line opens a section: '%' as its first character after
// blanks, then the section's name, matched with letter case and blanks aside ("% PMASTER", "%pmaster").
// Lines before any header belong to a section of their own that the caller names (the master's own
// section in a master's own file, PHOST in the host's file). Within a section a line is blank, a
// comment ('#' first after blanks), or "Key = Value" (the key matched with letter case and the blanks
// around it aside); any other line is one its reader refuses. A section may stand in several places:
// all of them are the section, and of a key given twice the last counts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ConfigSetting {
    std::string key;
    std::string value;
};

struct ConfigEdit {
    std::string section;  // the section the keys are set in: "PMASTER"
    std::string unheaded; // the section of the lines before any header: "PMASTER", "PHOST"
    std::string header;   // the header line of a section added: "% PMASTER"
    std::string equals;   // between key and value in a line added: "=" or " = "
    std::vector<ConfigSetting> settings;
};

// Where a setting went, by the line number (from 1) in the new bytes.
struct ConfigChange {
    int32_t setting; // index into settings
    int32_t line;
    bool added; // a line added; else an existing line given the new value
};

struct ConfigEditResult {
    bool ok;
    int32_t refusedLine; // when not ok: the first line of the section that is none of the above
    bool sectionAdded;   // the section was not in the file: it was added at the end
    std::string bytes;   // the edited file
    std::vector<ConfigChange> changes;
};

// Sets every key of the edit in its section: each line of the key there takes the new value (the key
// and the blanks up to the value kept as they stand); a key the section lacks is added after the last
// key line of its last place (after its header when it has none); a section the file lacks is added
// at its end, header and keys. Every other byte stays, line ends included; added lines end as the
// file's first line does (LF when it has none). Not ok, and no bytes, when a line of the section is
// one its reader refuses. Other sections are never read.
ConfigEditResult EditConfiguration(const std::string& bytes, const ConfigEdit& edit);

// Whether the file holds a header of the section.
bool HoldsSection(const std::string& bytes, const std::string& section);
