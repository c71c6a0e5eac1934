// The files of a kosmiq-map command line: standard input and output for "-", the editor's names for
// the rest, and the refusals that keep a command from writing over what it reads or over a file
// nobody asked it to replace.
#include "batch/outputs.h"

#include "batch/options.h"
#include "files/planet_file.h"
#include "files/safe_write.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Standard output as it was before SendReportsToStandardError, or -1.
int keptStandardOutput = -1;

int OutputDescriptor() {
    return keptStandardOutput >= 0 ? keptStandardOutput : STDOUT_FILENO;
}

const char* KindWords(OutputKind kind) {
    switch (kind) {
    case OutputKind::PlanetFile:
        return "a planet file";
    case OutputKind::TextTable:
        return "a text table";
    case OutputKind::Picture:
        return "a picture";
    }
    return "";
}

// Which file a name or a standard stream is, when it is one that exists.
struct Identity {
    bool known;
    dev_t device;
    ino_t inode;
    mode_t mode;
};

Identity IdentityOf(const CommandFile& f) {
    struct stat st;
    const bool known =
        f.standard ? fstat(f.output ? OutputDescriptor() : STDIN_FILENO, &st) == 0 : stat(f.path, &st) == 0;
    if (!known) return Identity{false, 0, 0, 0};
    return Identity{true, st.st_dev, st.st_ino, st.st_mode};
}

// The folder of path as the system names it (the folder as written when it cannot be found), and the
// last component.
void FolderAndName(const char* path, std::string& folder, std::string& name) {
    const char* slash = std::strrchr(path, '/');
    const std::string written = slash == nullptr ? "." : slash == path ? "/" : std::string(path, slash);
    name = slash == nullptr ? path : slash + 1;
    char real[PATH_MAX];
    folder = realpath(written.c_str(), real) != nullptr ? real : written;
}

// Whether two named files are one: the same file (through a link, another name of the folder, a hard
// link), or names that the editor's letter-case matching takes for one where neither file exists yet.
// A standard stream is one with a file only when it is redirected from or to that very file.
bool OneFile(const CommandFile& a, const CommandFile& b) {
    const Identity ia = IdentityOf(a), ib = IdentityOf(b);
    if (ia.known && ib.known && ia.device == ib.device && ia.inode == ib.inode) {
        // A pipe or a terminal shared by standard input and output is two streams, not one file.
        return S_ISREG(ia.mode) || !(a.standard && b.standard);
    }
    if (a.standard || b.standard) return false;
    if (std::strcmp(a.path, b.path) == 0) return true;
    if (ia.known || ib.known) return false;
    std::string folderA, nameA, folderB, nameB;
    FolderAndName(a.path, folderA, nameA);
    FolderAndName(b.path, folderB, nameB);
    return folderA == folderB && strcasecmp(nameA.c_str(), nameB.c_str()) == 0;
}

// "-o map.dat", "--png -", "FILE map.dat".
std::string Named(const CommandFile& f) {
    return std::string(f.option) + " " + f.name;
}

// The rules of the file system for one output (see CheckOutputs): true when it may be written.
bool OutputMayBeWritten(const char* command, const CommandFiles& files, const CommandFile& o) {
    if (o.standard) {
        if (!files.force && o.kind != OutputKind::TextTable && isatty(OutputDescriptor())) {
            Complain(command,
                     "standard output is a terminal: %s is not written to it (send it to a file or a pipe, "
                     "or give --force)",
                     KindWords(o.kind));
            return false;
        }
        return true;
    }
    struct stat st;
    if (stat(o.path, &st) != 0) return true; // a new file, or a link to one
    if (S_ISDIR(st.st_mode)) {
        Complain(command, "%s: THIS IS A DIRECTORY! (file not saved)", o.name);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        const char* what = S_ISFIFO(st.st_mode) ? "a pipe" : S_ISSOCK(st.st_mode) ? "a socket" : "a device";
        Complain(command,
                 "%s: %s, not a file: kosmiq-map writes files through their names, and standard output "
                 "through '%s -'",
                 o.name, what, o.option);
        return false;
    }
    if (files.force || files.rewritesInput || o.inPlace) return true;
    // The name found in the folder against the name typed ('\\' a separator, as the editor takes it).
    const char* slash = std::strrchr(o.path, '/');
    const char* found = slash == nullptr ? o.path : slash + 1;
    const char* typed = o.name;
    for (const char* c = o.name; *c != '\0'; ++c)
        if (*c == '/' || *c == '\\') typed = c + 1;
    if (std::strcmp(found, typed) != 0)
        Complain(command,
                 "%s: FILE ALREADY EXISTS! as %s, its name in another letter case (not replaced; "
                 "--force replaces it)",
                 o.name, found);
    else
        Complain(command, "%s: FILE ALREADY EXISTS! (not replaced; --force replaces it)", o.name);
    return false;
}

// Standard output's share of WriteOutputs, run when every file is ready.
struct StandardWrite {
    const CommandFile* output;
};

int WriteStandardOutput(void* context) {
    const CommandFile& o = *static_cast<StandardWrite*>(context)->output;
    std::fflush(stdout);
    const int fd = OutputDescriptor();
    const char* bytes = static_cast<const char*>(o.data);
    for (int32_t done = 0; done < o.size;) {
        const ssize_t n = write(fd, bytes + done, static_cast<size_t>(o.size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        done += static_cast<int32_t>(n);
    }
    return 0;
}

// A write that failed, in the words of the editor's prompt line.
void ComplainUnwritten(const char* command, const CommandFile& o, const char* reason) {
    if (o.kind == OutputKind::Picture)
        Complain(command, "%s: cannot write the picture: %s", ShownName(o), reason);
    else
        Complain(command, "NOT SAVED: %s: %s", ShownName(o), reason);
}

} // namespace

bool IsStandardStream(const char* name) {
    return name != nullptr && std::strcmp(name, "-") == 0;
}

bool ResolveName(const char* command, const char* name, char* path, int32_t size) {
    if (ResolveFileName(name, path, size)) return true;
    Complain(command, "%s: %s", name, std::strerror(ENAMETOOLONG));
    return false;
}

namespace {

// The name resolved into f, or the refusal of an empty name or one too long.
CommandFile* Take(const char* command, CommandFiles& files, CommandFile& f) {
    if (f.name[0] == '\0') {
        files.refused = UsageError(command, "%s needs a file name ('-' for standard %s)", f.option,
                                   f.output ? "output" : "input");
        return nullptr;
    }
    if (!f.standard && !ResolveName(command, f.name, f.path, sizeof f.path)) {
        files.refused = MapExitFinding;
        return nullptr;
    }
    return &f;
}

} // namespace

CommandFile* AddInput(const char* command, CommandFiles& files, const char* option, const char* name) {
    CommandFile& f = files.inputs[files.inputCount];
    f = CommandFile{option, name, false, IsStandardStream(name), "", OutputKind::PlanetFile, nullptr, 0};
    if (Take(command, files, f) == nullptr) return nullptr;
    ++files.inputCount;
    return &f;
}

CommandFile* AddOutput(const char* command, CommandFiles& files, const char* option, const char* name,
                       OutputKind kind) {
    CommandFile& f = files.outputs[files.outputCount];
    f = CommandFile{option, name, true, IsStandardStream(name), "", kind, nullptr, 0};
    if (Take(command, files, f) == nullptr) return nullptr;
    ++files.outputCount;
    return &f;
}

const char* ShownName(const CommandFile& file) {
    if (!file.standard) return file.name;
    return file.output ? "standard output" : "standard input";
}

int CheckOutputs(const char* command, const CommandFiles& files) {
    // What the command line asks for that cannot be: a usage error, before the files are looked at.
    for (int32_t i = 0; i < files.outputCount; ++i) {
        const CommandFile& o = files.outputs[i];
        for (int32_t j = 0; j < i; ++j) {
            const CommandFile& e = files.outputs[j];
            if (o.standard && e.standard)
                return UsageError(command, "%s and %s both write to standard output", Named(e).c_str(),
                                  Named(o).c_str());
            if (OneFile(o, e))
                return UsageError(command, "%s and %s are one file: each output needs a file of its own",
                                  Named(e).c_str(), Named(o).c_str());
        }
        for (int32_t j = 0; j < files.inputCount; ++j) {
            const CommandFile& in = files.inputs[j];
            const bool itsOwn = o.inPlace && std::strcmp(o.option, in.option) == 0;
            if (files.rewritesInput || itsOwn || !OneFile(o, in)) continue;
            if (o.standard)
                return UsageError(command, "standard output is %s, which the command reads", in.name);
            if (in.standard)
                return UsageError(command, "%s is standard input, which the command reads", Named(o).c_str());
            return UsageError(command, "%s is the file it reads (%s): name another file", Named(o).c_str(),
                              in.name);
        }
    }
    for (int32_t i = 0; i < files.outputCount; ++i)
        if (!OutputMayBeWritten(command, files, files.outputs[i])) return MapExitFinding;
    return -1;
}

int TakeReportFiles(const char* command, CommandFiles& files, const char* file, const char* png, bool json) {
    if (json && IsStandardStream(png))
        return UsageError(command, "--json and --png - both write to standard output");
    if (AddInput(command, files, "FILE", file) == nullptr ||
        (png != nullptr && AddOutput(command, files, "--png", png, OutputKind::Picture) == nullptr))
        return files.refused;
    const int checked = CheckOutputs(command, files);
    if (checked >= 0) return checked;
    SendReportsToStandardError(files);
    return -1;
}

int TakeInputAndOutput(const char* command, CommandFiles& files, const char* file, const char* output,
                       OutputKind kind) {
    if (AddInput(command, files, "FILE", file) == nullptr ||
        AddOutput(command, files, "-o", output, kind) == nullptr)
        return files.refused;
    return CheckOutputs(command, files);
}

void SendReportsToStandardError(const CommandFiles& files) {
    if (keptStandardOutput >= 0) return;
    bool standard = false;
    for (int32_t i = 0; i < files.outputCount; ++i)
        standard = standard || files.outputs[i].standard;
    if (!standard) return;
    std::fflush(stdout);
    keptStandardOutput = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (keptStandardOutput >= 0) dup2(STDERR_FILENO, STDOUT_FILENO);
}

void RestoreStandardOutput() {
    if (keptStandardOutput < 0) return;
    std::fflush(stdout);
    dup2(keptStandardOutput, STDOUT_FILENO);
    close(keptStandardOutput);
    keptStandardOutput = -1;
}

bool WriteOutputs(const char* command, const CommandFiles& files) {
    FileToWrite paths[MaxCommandOutputs];
    const CommandFile* named[MaxCommandOutputs];
    int32_t count = 0;
    StandardWrite standard{nullptr};
    for (int32_t i = 0; i < files.outputCount; ++i) {
        const CommandFile& o = files.outputs[i];
        if (o.data == nullptr) continue;
        // A file that came into being since the command started is still nobody's to replace.
        if (!OutputMayBeWritten(command, files, o)) return false;
        if (o.standard) {
            standard.output = &o;
            continue;
        }
        // Not forced: the rename itself refuses a file that comes between this look and the write.
        paths[count] = {o.path, o.data, o.size, files.force || files.rewritesInput || o.inPlace};
        named[count++] = &o;
    }
    if (count == 0) {
        const int error = standard.output != nullptr ? WriteStandardOutput(&standard) : 0;
        if (error == 0) return true;
        ComplainUnwritten(command, *standard.output, std::strerror(error));
        return false;
    }
    int32_t failed = 0;
    const FileResult r = WriteFilesSafely(
        paths, count, failed, standard.output != nullptr ? WriteStandardOutput : nullptr, &standard);
    if (r.status == FileStatus::Ok) return true;
    // A file that came where none may be replaced is refused as one that was there from the start.
    const bool came = failed < count && r.error == EEXIST && !paths[failed].mayReplace &&
                      !OutputMayBeWritten(command, files, *named[failed]);
    if (!came) ComplainUnwritten(command, failed < count ? *named[failed] : *standard.output, r.reason);
    if (count + (standard.output != nullptr ? 1 : 0) > 1)
        Complain(command, "no file of this run was written");
    return false;
}
