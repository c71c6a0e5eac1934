// The binary planet file: the file tests, the name look-up shared by every file operation, the
// load and save of the planet table, and the safe write that all written files go through.
#include "files/planet_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/safe_write.h"
#include "planets/planets.h"
#include "platform/console.h"
#include "platform/input_file.h"

char CurrentFileName[41] = "";

namespace {

constexpr int32_t PathSize = 4096;

// The x and y of the table as last loaded from or saved to a planet file.
int16_t storedX[PlanetCount + 1];
int16_t storedY[PlanetCount + 1];
bool haveStored = false;

void RememberStored() {
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        storedX[k] = PlanetTable[k].x;
        storedY[k] = PlanetTable[k].y;
    }
    haveStored = true;
}

void SetCurrentFileName(const char* name) {
    std::snprintf(CurrentFileName, sizeof CurrentFileName, "%s", name);
}

int16_t Word(const unsigned char* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

void PutWord(unsigned char* p, int16_t v) {
    uint16_t u = static_cast<uint16_t>(v);
    p[0] = static_cast<unsigned char>(u & 0xFF);
    p[1] = static_cast<unsigned char>(u >> 8);
}

// Reads exactly PlanetFileSize bytes; a shorter file is an error too (it changed since the size test).
FileResult ReadPlanetBytes(const char* path, unsigned char* bytes) {
    int fd = open(path, O_RDONLY);
    if (fd < 0) return FailedResult(errno);
    int32_t got = 0;
    while (got < PlanetFileSize) {
        ssize_t n = read(fd, bytes + got, static_cast<size_t>(PlanetFileSize - got));
        if (n < 0) {
            if (errno == EINTR) continue;
            int error = errno;
            close(fd);
            return FailedResult(error);
        }
        if (n == 0) break;
        got += static_cast<int32_t>(n);
    }
    close(fd);
    if (got != PlanetFileSize) return FailedResult(EIO);
    return OkResult();
}

// The size in bytes of the file at path (already resolved), measured through a file opened for
// reading; -1 with error set when it cannot be opened or measured.
off_t OpenedFileSize(const char* path, int& error) {
    int fd = open(path, O_RDONLY);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat st;
    off_t size = -1;
    if (fstat(fd, &st) == 0)
        size = st.st_size;
    else
        error = errno;
    close(fd);
    return size;
}

// The records of a loaded planet file into the table, the star count from its absent entries.
void TakeLoadedBytes(const unsigned char* bytes) {
    DecodePlanetRecords(bytes);
    int16_t count = 500;
    for (int32_t k = 1; k <= PlanetCount; ++k)
        if (IsAbsent(PlanetTable[k])) --count;
    StarCount = count;
    RememberStored();
}

void FillPlaceholderMap() {
    for (int32_t i = 1; i <= PlanetCount; ++i) {
        PlanetTable[i].x = static_cast<int16_t>(4 * i);
        PlanetTable[i].y = static_cast<int16_t>(4 * i);
        PlanetTable[i].fixed = 0;
    }
}

// The console line on a start-up file of the wrong size, and on what the first save does with it.
void WriteKeptFileNotice(const char* path, off_t size) {
    char bak[PathSize + 8];
    std::snprintf(bak, sizeof bak, "%s.bak", path);
    struct stat st;
    const bool bakExists = lstat(bak, &st) == 0;
    KeepBeforeFirstReplace(path);
    char line[3 * PathSize + 120];
    const long long bytes = static_cast<long long>(size);
    if (bakExists) {
        std::snprintf(line, sizeof line, "%s has %lld bytes, not %d, and %s exists: a save to %s is refused.",
                      path, bytes, static_cast<int>(PlanetFileSize), bak, path);
    } else {
        std::snprintf(line, sizeof line, "%s has %lld bytes, not %d: the first save keeps it as %s.", path,
                      bytes, static_cast<int>(PlanetFileSize), bak);
    }
    ConsoleWriteLine(line);
}

} // namespace

void EncodePlanetRecords(unsigned char* bytes) {
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        unsigned char* record = bytes + 6 * (k - 1);
        PutWord(record, PlanetTable[k].x);
        PutWord(record + 2, PlanetTable[k].y);
        PutWord(record + 4, 0);
    }
}

void DecodePlanetRecords(const unsigned char* bytes) {
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const unsigned char* record = bytes + 6 * (k - 1);
        PlanetTable[k].x = Word(record);
        PlanetTable[k].y = Word(record + 2);
        PlanetTable[k].fixed = Word(record + 4);
    }
}

bool ResolveFileName(const char* name, char* out, int32_t size) {
    if (size <= 0) return false;
    out[0] = '\0';
    if (name == nullptr) name = "";
    char path[PathSize];
    if (std::strlen(name) >= sizeof path) return false;
    std::snprintf(path, sizeof path, "%s", name);
    for (char* c = path; *c != '\0'; ++c) {
        if (*c == '\\') *c = '/';
    }
    // The name as it is unless another letter case is found: cut nowhere, so that a name that does not
    // fit is refused instead of naming another file.
    const auto put = [&](const char* text, int length) {
        if (std::snprintf(out, static_cast<size_t>(size), "%.*s", length, text) >= size) {
            out[0] = '\0';
            return false;
        }
        return true;
    };
    struct stat st;
    if (path[0] == '\0' || stat(path, &st) == 0) return put(path, static_cast<int>(std::strlen(path)));
    // No exact match: look in the directory for a name that differs only in letter case. Of several,
    // the smallest in byte order is taken, so that the choice does not depend on directory order.
    char* slash = std::strrchr(path, '/');
    const char* base = slash == nullptr ? path : slash + 1;
    char dir[PathSize];
    if (slash == nullptr) {
        std::snprintf(dir, sizeof dir, ".");
    } else if (slash == path) {
        std::snprintf(dir, sizeof dir, "/");
    } else {
        std::snprintf(dir, sizeof dir, "%.*s", static_cast<int>(slash - path), path);
    }
    char found[256] = "";
    if (*base != '\0') {
        if (DIR* d = opendir(dir)) {
            while (struct dirent* e = readdir(d)) {
                if (strcasecmp(e->d_name, base) == 0 &&
                    (found[0] == '\0' || std::strcmp(e->d_name, found) < 0)) {
                    std::snprintf(found, sizeof found, "%s", e->d_name);
                }
            }
            closedir(d);
        }
    }
    if (found[0] == '\0') return put(path, static_cast<int>(std::strlen(path)));
    char joined[PathSize];
    if (std::snprintf(joined, sizeof joined, "%.*s%s", static_cast<int>(base - path), path, found) >=
        static_cast<int>(sizeof joined))
        return false;
    return put(joined, static_cast<int>(std::strlen(joined)));
}

bool FileExists(const char* name) {
    char path[PathSize];
    struct stat st;
    return ResolveFileName(name, path, PathSize) && path[0] != '\0' && stat(path, &st) == 0 &&
           S_ISREG(st.st_mode);
}

bool IsDirectory(const char* name) {
    char path[PathSize];
    struct stat st;
    // A directory can be made current when it may be searched; the current directory is never changed.
    return ResolveFileName(name, path, PathSize) && path[0] != '\0' && stat(path, &st) == 0 &&
           S_ISDIR(st.st_mode) && access(path, X_OK) == 0;
}

bool FileHasSize(const char* name, int32_t size) {
    char path[PathSize];
    int error = 0;
    return ResolveFileName(name, path, PathSize) && OpenedFileSize(path, error) == static_cast<off_t>(size);
}

FileResult LoadPlanetFile(const char* mode, const char* name) {
    StarCount = 500;
    const bool start = std::strcmp(mode, "start") == 0;
    const char* typed = start ? "xyplan.dat" : (name == nullptr ? "" : name);
    SetCurrentFileName(typed);

    char path[PathSize];
    if (!ResolveFileName(typed, path, PathSize)) return FailedResult(ENAMETOOLONG);
    const bool exists = FileExists(typed);
    int error = 0;
    const off_t size = exists ? OpenedFileSize(path, error) : -1;
    // A file that is there but cannot be opened is no missing file: at start, a placeholder map
    // in its place would be saved over it on exit.
    if (exists && size < 0) return FailedResult(error);
    if (size == PlanetFileSize) {
        unsigned char bytes[PlanetFileSize];
        FileResult r = ReadPlanetBytes(path, bytes);
        if (r.status != FileStatus::Ok) return r;
        TakeLoadedBytes(bytes);
        return OkResult();
    }
    if (start) {
        ConsoleWriteLine("No xyplan.dat found! Map new defined.");
        // A file of the wrong size is no map, but it is somebody's file: the first save keeps it.
        if (exists) WriteKeptFileNotice(path, size);
        ConsoleWriteLine("");
        ConsoleWriteLine("");
        ConsoleWriteLine("Hit <return> to continue!");
        ConsoleReadLine();
        FillPlaceholderMap();
        return OkResult();
    }
    return StatusResult(exists ? FileStatus::WrongFormat : FileStatus::NotFound);
}

FileResult LoadPlanetInput(const char* name) {
    char path[PathSize];
    struct stat st;
    if (name == nullptr || !ResolveFileName(name, path, PathSize) || path[0] == '\0' ||
        stat(path, &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
        return LoadPlanetFile("norm", name);
    SetCurrentFileName(name);
    InputFile in = OpenInputFile(path);
    return LoadPlanetFromInput(in);
}

FileResult LoadPlanetFromInput(InputFile& in) {
    StarCount = 500;
    if (in.fd < 0) return FailedResultWith(in.error, InputErrorText(in.error));
    // One byte beyond a planet file tells a longer stream, which is no planet file.
    unsigned char bytes[PlanetFileSize + 1];
    const int64_t got = ReadInput(in, bytes, sizeof bytes);
    const int error = errno;
    CloseInputFile(in);
    if (got < 0) return FailedResult(error);
    if (got != PlanetFileSize) return StatusResult(FileStatus::WrongFormat);
    TakeLoadedBytes(bytes);
    return OkResult();
}

FileResult SavePlanetFile(const char* mode, const char* name) {
    ClearFixedMarks();
    const char* typed = std::strcmp(mode, "end") == 0 ? "xyplan.dat" : (name == nullptr ? "" : name);
    SetCurrentFileName(typed);
    if (typed[0] == '\0') return StatusResult(FileStatus::EmptyName);
    char path[PathSize];
    if (!ResolveFileName(typed, path, PathSize)) return FailedResult(ENAMETOOLONG);
    unsigned char bytes[PlanetFileSize];
    EncodePlanetRecords(bytes);
    FileResult r = WriteFileSafely(path, bytes, PlanetFileSize);
    if (r.status == FileStatus::Ok) RememberStored();
    return r;
}

bool TableDiffersFromStored() {
    if (!haveStored) return true;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        if (PlanetTable[k].x != storedX[k] || PlanetTable[k].y != storedY[k]) return true;
    }
    return false;
}

FileResult WriteRecoveryFile(const char* path) {
    if (path == nullptr || path[0] == '\0') return StatusResult(FileStatus::EmptyName);
    unsigned char bytes[PlanetFileSize];
    EncodePlanetRecords(bytes);
    return WriteFileSafely(path, bytes, PlanetFileSize);
}
