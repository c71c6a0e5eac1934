// The wrap-around keys of the host's configuration, section by section of one file.
#include "rules/wrap_config.h"

#include <cstdio>

// Builds one list of settings and hands the same list to each section that needs it, so a file
// with both sections gets two equal edits and one with neither gets none.
std::vector<ConfigEdit> WrapConfigEdits(const char* path, const std::string& bytes, bool addAMaster,
                                        const Wrap& wrap) {
    std::vector<ConfigSetting> settings{{"AllowWraparoundMap", wrap.on ? "Yes" : "No"}};
    if (wrap.on) {
        char rectangle[64];
        // Four 32-bit numbers of at most 11 characters, three commas and the closing zero take 48
        // bytes.
        std::snprintf(rectangle, sizeof rectangle, "%d,%d,%d,%d", static_cast<int>(wrap.x1),
                      static_cast<int>(wrap.y1), static_cast<int>(wrap.x2), static_cast<int>(wrap.y2));
        settings.push_back({"WraparoundRectangle", rectangle});
    }
    const bool host = IsHostFile(path, bytes);
    std::vector<ConfigEdit> edits;
    if (host) edits.push_back({"PHOST", "PHOST", "% PHOST", " = ", settings});
    if (addAMaster || HoldsSection(bytes, "AMASTER"))
        edits.push_back({"AMASTER", host ? "PHOST" : "AMASTER", "%AMASTER", " = ", settings});
    return edits;
}
