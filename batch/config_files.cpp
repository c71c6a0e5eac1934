// Configuration files read, edited and said, for the commands that write the game programs' keys.
#include "batch/config_files.h"

#include <cerrno>
#include <cstring>

#include "batch/options.h"
#include "platform/input_file.h"

namespace {

// A configuration file larger than this is no configuration file.
constexpr int64_t GreatestConfiguration = 4 << 20;

// Who refuses a line of the section: the host's programs read % PHOST, a master program its own.
const char* ReaderOf(const ConfigEdit& edit) {
    // The section is compared as it is spelled here, so only "PHOST" in capitals and without
    // blanks picks the host's wording. The words returned run on into "such a line" in the message
    // of ApplyConfigEdits.
    return edit.section == "PHOST" ? "the host's programs refuse" : "the master program refuses";
}

} // namespace

bool ReadConfigurationFile(const char* command, const CommandFile& file, bool exists, std::string& bytes) {
    bytes.clear();
    // A new file counts as empty text: every edit then finds no section in it and adds its own.
    if (!exists) return true;
    InputFile in = OpenInputFile(file.path);
    if (in.fd < 0) {
        Complain(command, "%s: %s", file.name, InputErrorText(in.error));
        return false;
    }
    char buffer[65536];
    for (;;) {
        const int64_t n = ReadInput(in, buffer, sizeof buffer);
        if (n < 0) {
            // The error is kept before the close, which may itself change errno.
            const int error = errno;
            CloseInputFile(in);
            Complain(command, "%s: %s", file.name, std::strerror(error));
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
        // Tested after each piece, so an endless input is stopped at most one buffer past the
        // limit; a file of exactly 4194304 bytes still passes.
        if (static_cast<int64_t>(bytes.size()) > GreatestConfiguration) {
            CloseInputFile(in);
            Complain(command, "%s: larger than %lld bytes: not a configuration file", file.name,
                     static_cast<long long>(GreatestConfiguration));
            return false;
        }
    }
    CloseInputFile(in);
    return true;
}

bool ApplyConfigEdits(const char* command, const CommandFile& file, bool exists, const std::string& bytes,
                      const std::vector<ConfigEdit>& edits, bool dryRun, std::string& edited,
                      std::vector<std::string>* said) {
    // Each edit works on the text the edit before it made. The caller's edited and said are
    // touched only after the last edit has passed, so a refusal leaves both as they were.
    std::string now = bytes;
    std::vector<std::string> lines;
    for (const ConfigEdit& edit : edits) {
        const ConfigEditResult r = EditConfiguration(now, edit);
        if (!r.ok) {
            Complain(command,
                     "%s: line %d, in its %s section, has no '=': %s such a line; the file is left as it was",
                     file.name, r.refusedLine, edit.header.c_str(), ReaderOf(edit));
            return false;
        }
        std::string where;
        for (const ConfigChange& c : r.changes)
            where += std::string(where.empty() ? "" : ", ") +
                     edit.settings[static_cast<size_t>(c.setting)].key +
                     (c.added ? " added at line " : " set at line ") + std::to_string(c.line);
        // In a new file the section is added too, but "at the end" would tell nothing there, so it
        // is said only of a file that exists.
        lines.push_back(edit.header + (r.sectionAdded && exists ? " added at the end" : "") + ": " + where);
        now = r.bytes;
    }
    if (said != nullptr) {
        // The first edit decides for the whole file: where the lines before any header belong to
        // PHOST, it is the host's file. A new file is called that whatever its edits are.
        const char* what = !exists                                          ? "a new file"
                           : !edits.empty() && edits[0].unheaded == "PHOST" ? "the host's configuration file"
                                                                            : "the master program's own file";
        for (const std::string& line : lines)
            said->push_back(std::string(file.name) + " (" + what + "): " + line +
                            (dryRun ? "; nothing written (--dry-run)" : ""));
    }
    edited = now;
    return true;
}

void SayConfigEdits(const char* command, const std::vector<std::string>& said) {
    // The line goes through "%s" because it holds headers, keys and file names, where a '%' would
    // be taken for a format.
    for (const std::string& line : said)
        Complain(command, "%s", line.c_str());
}

int CheckConfigName(const char* command, const char* name) {
    // The text is read first and replaced later under the same name, which a stream cannot offer.
    if (IsStandardStream(name))
        return UsageError(command, "--config edits a file in place: name the file, not '-'");
    if (name[0] == '\0') return UsageError(command, "--config needs a file name");
    return -1;
}
