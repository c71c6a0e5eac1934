// The binary planet file: the file tests, the name look-up shared by every file operation, the
// load and save of the planet table, and the safe write that all written files go through.
#include "files/planet_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/safe_write.h"
#include "files/text_table.h"
#include "planets/map_context.h"
#include "platform/input_file.h"

namespace {

constexpr int32_t PathSize = 4096;

// The x and y of the table, as it is now loaded from or saved to a planet file.
void RememberStored() {
    MapContext& map = CurrentMap();
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        map.files.storedX[k] = map.PlanetTable[k].x;
        map.files.storedY[k] = map.PlanetTable[k].y;
    }
    map.files.haveStored = true;
}

// The file at path as the one the map came from (a load) or was last saved to (a save); none when it
// cannot be found or is no plain file.
enum StoredFile { CameFrom = 0, SavedTo = 1 };
void RememberStoredFile(StoredFile which, const char* path) {
    MapFileMemory::FileIdentity& f = CurrentMap().files.storedFiles[which];
    struct stat st;
    f.known = path != nullptr && stat(path, &st) == 0 && S_ISREG(st.st_mode);
    f.device = f.known ? static_cast<uint64_t>(st.st_dev) : 0;
    f.inode = f.known ? static_cast<uint64_t>(st.st_ino) : 0;
}

void SetCurrentFileName(const char* name) {
    char* current = CurrentMap().files.CurrentFileName;
    std::snprintf(current, sizeof CurrentMap().files.CurrentFileName, "%s", name);
}

int16_t Word(const unsigned char* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

void PutWord(unsigned char* p, int16_t v) {
    uint16_t u = static_cast<uint16_t>(v);
    p[0] = static_cast<unsigned char>(u & 0xFF);
    p[1] = static_cast<unsigned char>(u >> 8);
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
    MapContext& map = CurrentMap();
    DecodePlanetRecords(bytes);
    int16_t count = 500;
    for (int32_t k = 1; k <= PlanetCount; ++k)
        if (IsAbsent(map.PlanetTable[k])) --count;
    map.StarCount = count;
    RememberStored();
}

void FillPlaceholderMap() {
    MapContext& map = CurrentMap();
    for (int32_t i = 1; i <= PlanetCount; ++i) {
        map.PlanetTable[i].x = static_cast<int16_t>(4 * i);
        map.PlanetTable[i].y = static_cast<int16_t>(4 * i);
        map.PlanetTable[i].fixed = 0;
    }
}

// The placeholder map in place of a start-up xyplan.dat that is missing or of the wrong size; a file
// of the wrong size is no map, but it is somebody's file: the first save keeps it as ".bak".
FileResult PlaceholderInsteadOf(const char* path, bool exists, int64_t size) {
    FileResult r = OkResult();
    r.placeholder = true;
    if (exists) {
        char bak[PathSize + 8];
        std::snprintf(bak, sizeof bak, "%s.bak", path);
        struct stat st;
        r.bakInTheWay = lstat(bak, &st) == 0;
        r.wrongSize = size;
        KeepBeforeFirstReplace(path);
    }
    FillPlaceholderMap();
    return r;
}

} // namespace

void EncodePlanetRecords(unsigned char* bytes) {
    MapContext& map = CurrentMap();
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        unsigned char* record = bytes + 6 * (k - 1);
        PutWord(record, map.PlanetTable[k].x);
        PutWord(record + 2, map.PlanetTable[k].y);
        PutWord(record + 4, 0);
    }
}

void DecodePlanetRecords(const unsigned char* bytes) {
    MapContext& map = CurrentMap();
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        const unsigned char* record = bytes + 6 * (k - 1);
        map.PlanetTable[k].x = Word(record);
        map.PlanetTable[k].y = Word(record + 2);
        map.PlanetTable[k].fixed = Word(record + 4);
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

PlanetFileBytes ReadPlanetFileBytes(const char* path, int64_t longestStream) {
    InputFile in = OpenInputFile(path);
    PlanetFileBytes file{};
    const InputStart start = ReadStartOfOpenInput(in, file.bytes, sizeof file.bytes, longestStream);
    file.error = start.error;
    file.size = start.length;
    file.got = start.error == 0 ? static_cast<int32_t>(start.got) : 0;
    return file;
}

PlanetFileRead ReadPlanetFileInput(InputFile& in) {
    PlanetFileRead file{};
    file.size = -1;
    if (in.fd < 0) {
        file.error = in.error;
        return file;
    }
    // The first bytes are kept; all are looked at for text, as far as the limit.
    TextScan scan;
    int64_t read = 0;
    bool more = true;
    while (more && read <= LongestPlanetInput) {
        unsigned char chunk[65536];
        const int64_t n = ReadInput(in, chunk, sizeof chunk);
        if (n < 0) {
            file.error = errno != 0 ? errno : EIO;
            CloseInputFile(in);
            return file;
        }
        if (read < PlanetFileSize) {
            const int64_t keep = std::min<int64_t>(n, PlanetFileSize - read);
            std::memcpy(file.bytes + read, chunk, static_cast<size_t>(keep));
        }
        const int64_t looked = std::min<int64_t>(n, LongestPlanetInput - read);
        if (looked > 0) ScanText(scan, chunk, static_cast<size_t>(looked));
        read += n;
        more = n == static_cast<int64_t>(sizeof chunk);
    }
    CloseInputFile(in);
    file.got = static_cast<int32_t>(std::min<int64_t>(read, PlanetFileSize));
    file.size = !in.stream ? in.size : read <= LongestPlanetInput ? read : -1;
    if (IsText(scan))
        file.kind = PlanetFileKind::TextTable;
    else if (file.size == PlanetFileSize && file.got == PlanetFileSize)
        file.kind = PlanetFileKind::Map;
    else
        file.kind = PlanetFileKind::NotAPlanetFile;
    return file;
}

FileResult LoadPlanetFile(LoadMode mode, const char* name) {
    MapContext& map = CurrentMap();
    map.StarCount = 500;
    const bool start = mode == LoadMode::Start;
    const char* typed = start ? "xyplan.dat" : (name == nullptr ? "" : name);
    SetCurrentFileName(typed);

    char path[PathSize];
    if (!ResolveFileName(typed, path, PathSize)) return FailedResult(ENAMETOOLONG);
    const bool exists = FileExists(typed);
    int64_t size = -1;
    if (exists) {
        // A file that is there but cannot be read is no missing file: at start, a placeholder map in
        // its place would be saved over it on exit.
        const PlanetFileBytes file = ReadPlanetFileBytes(path, PlanetFileSize);
        if (file.error != 0) return FailedResult(file.error);
        size = file.size;
        if (size == PlanetFileSize) {
            // Fewer bytes than its size: the file changed while it was read.
            if (file.got != PlanetFileSize) return FailedResult(EIO);
            TakeLoadedBytes(file.bytes);
            RememberStoredFile(CameFrom, path);
            return OkResult();
        }
    }
    if (start) return PlaceholderInsteadOf(path, exists, size);
    return StatusResult(exists ? FileStatus::WrongFormat : FileStatus::NotFound);
}

FileResult SavePlanetFile(SaveMode mode, const char* name, bool mayReplace) {
    ClearFixedMarks();
    const char* typed = mode == SaveMode::End ? "xyplan.dat" : (name == nullptr ? "" : name);
    SetCurrentFileName(typed);
    if (typed[0] == '\0') return StatusResult(FileStatus::EmptyName);
    char path[PathSize];
    if (!ResolveFileName(typed, path, PathSize)) return FailedResult(ENAMETOOLONG);
    unsigned char bytes[PlanetFileSize];
    EncodePlanetRecords(bytes);
    FileResult r = WriteFileSafely(path, bytes, PlanetFileSize, mayReplace);
    if (r.status == FileStatus::Ok) {
        RememberStored();
        RememberStoredFile(SavedTo, path);
    }
    return r;
}

bool IsTheMapsOwnFile(const char* name) {
    char path[PathSize];
    struct stat st;
    if (!ResolveFileName(name, path, PathSize) || path[0] == '\0' || stat(path, &st) != 0) return false;
    for (const MapFileMemory::FileIdentity& f : CurrentMap().files.storedFiles)
        if (f.known && f.device == static_cast<uint64_t>(st.st_dev) &&
            f.inode == static_cast<uint64_t>(st.st_ino))
            return true;
    return false;
}

bool TableDiffersFromStored() {
    MapContext& map = CurrentMap();
    if (!map.files.haveStored) return true;
    for (int32_t k = 1; k <= PlanetCount; ++k) {
        if (map.PlanetTable[k].x != map.files.storedX[k] || map.PlanetTable[k].y != map.files.storedY[k])
            return true;
    }
    return false;
}

void TakeTableAsUnchanged() {
    RememberStored();
}

FileResult WriteRecoveryFile(const char* path, bool mayReplace) {
    if (path == nullptr || path[0] == '\0') return StatusResult(FileStatus::EmptyName);
    unsigned char bytes[PlanetFileSize];
    EncodePlanetRecords(bytes);
    return WriteFileSafely(path, bytes, PlanetFileSize, mayReplace);
}
