// The configuration file of --config: taken, read and edited for homeworlds and generate symmetric alike.
#include "batch/master_config.h"

#include <cerrno>
#include <cstring>

#include "batch/options.h"
#include "batch/outputs.h"
#include "files/planet_file.h"
#include "platform/input_file.h"

namespace {

// A configuration file larger than this is no configuration file.
constexpr int64_t GreatestConfiguration = 4 << 20;

// The configuration file's bytes. False after the message.
bool ReadConfiguration(const char* command, const CommandFile& file, std::string& bytes) {
    InputFile in = OpenInputFile(file.path);
    if (in.fd < 0) {
        Complain(command, "%s: %s", file.name, InputErrorText(in.error));
        return false;
    }
    char buffer[65536];
    for (;;) {
        const int64_t n = ReadInput(in, buffer, sizeof buffer);
        if (n < 0) {
            // The error number is kept before the close, which may set errno itself.
            const int error = errno;
            CloseInputFile(in);
            Complain(command, "%s: %s", file.name, std::strerror(error));
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
        // The test comes after each block, so at most one block of 65,536 bytes is held beyond the
        // limit, and endless input stops here too. A file of exactly 4,194,304 bytes is still
        // taken.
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

// A line of the section that the master program refuses, named; false then.
bool Accepted(const char* command, const CommandFile& file, const ConfigEditResult& r,
              const ConfigEdit& edit) {
    if (r.ok) return true;
    Complain(command,
             "%s: line %d, in its %s section, has no '=': the master program refuses such a line; the "
             "file is left as it was",
             file.name, r.refusedLine, edit.header.c_str());
    return false;
}

} // namespace

// The null pointer ends the list for the code that walks it. A word's index is the value that the
// option table hands on, so the order of the words matters.
const char* const MasterWords[] = {"pmaster", "amaster", nullptr};
const char* const RaceNumbers[] = {"race numbers", nullptr};

// No --config at all is fine and gives -1, like a usable name; the null test must come first, as
// the tests below read the name.
int CheckConfigName(const char* command, const char* name) {
    if (name == nullptr) return -1;
    if (IsStandardStream(name))
        return UsageError(command, "--config edits a file in place: name the file, not '-'");
    if (name[0] == '\0') return UsageError(command, "--config needs a file name");
    return -1;
}

// The name is resolved first, so that the test for the file looks at the path the run will use. A
// file that exists is registered twice, as input and as output; one that doesn't is an output
// only. After a refusal by AddInput or AddOutput the status is in files.refused.
int TakeConfigFile(const char* command, CommandFiles& files, const char* name, ConfigOutput& config) {
    char path[CommandPathSize];
    if (!ResolveName(command, name, path, sizeof path)) return MapExitFinding;
    config.exists = FileExists(path);
    if (config.exists && AddInput(command, files, "--config", name) == nullptr) return files.refused;
    // Text, as a text table is: nothing keeps it from a terminal.
    if ((config.file = AddOutput(command, files, "--config", name, OutputKind::TextTable)) == nullptr)
        return files.refused;
    config.file->inPlace = config.exists;
    return -1;
}

// Without --config, or with a file not there yet, this succeeds without reading and bytes stays
// empty, so the edits then start from an empty text.
bool ReadConfigFile(const char* command, ConfigOutput& config) {
    return config.file == nullptr || !config.exists || ReadConfiguration(command, *config.file, config.bytes);
}

// The edits run on a copy, so config.bytes is still the text as read when EditConfigFile starts
// from it. Each edit gets the result of the one before, as in the real run, so a later edit is
// tried on the lines that an earlier one put in.
bool CheckConfigEdits(const char* command, const ConfigOutput& config, const std::vector<ConfigEdit>& edits) {
    if (config.file == nullptr) return true;
    std::string bytes = config.bytes;
    for (const ConfigEdit& edit : edits) {
        ConfigEditResult r = EditConfiguration(bytes, edit);
        if (!Accepted(command, *config.file, r, edit)) return false;
        bytes = std::move(r.bytes);
    }
    return true;
}

// Unlike the two functions above, this one needs config.file to be set. On false, edited holds the
// text after the edits that went before the refused one, so it's not a result to write.
bool EditConfigFile(const char* command, const ConfigOutput& config, const std::vector<ConfigEdit>& edits,
                    bool dryRun, std::string& edited, bool quiet) {
    const CommandFile& file = *config.file;
    edited = config.bytes;
    for (const ConfigEdit& edit : edits) {
        ConfigEditResult r = EditConfiguration(edited, edit);
        if (!Accepted(command, file, r, edit)) return false;
        if (quiet) {
            edited = std::move(r.bytes);
            continue;
        }
        std::string where;
        for (const ConfigChange& c : r.changes)
            where += std::string(where.empty() ? "" : ", ") +
                     edit.settings[static_cast<size_t>(c.setting)].key +
                     (c.added ? " added at line " : " set at line ") + std::to_string(c.line);
        // A section added to a new file isn't called "added at the end", since there was nothing
        // before it. The line numbers are those after this edit alone: a later edit in the list
        // may still move them.
        Complain(command, "%s (%s): %s%s: %s%s", file.name,
                 !config.exists             ? "a new file"
                 : edit.unheaded == "PHOST" ? "the host's configuration file"
                                            : "the master program's own file",
                 edit.header.c_str(), r.sectionAdded && config.exists ? " added at the end" : "",
                 where.c_str(), dryRun ? "; nothing written (--dry-run)" : "");
        edited = std::move(r.bytes);
    }
    return true;
}
