// The screen and other pictures as PNG files: libpng, indexed colour at the smallest bit depth that
// holds the palette, zlib's default compression; a temporary file beside the target, synced, then renamed.
#include "platform/png.h"
#include "platform/device.h"
#include "platform/graphics.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <png.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

int BitDepth(int32_t colours) {
    if (colours <= 2) return 1;
    if (colours <= 4) return 2;
    if (colours <= 16) return 4;
    return 8;
}

// libpng reports its errors here; the write is abandoned through the jump buffer.
void PngError(png_structp png, png_const_charp) {
    std::longjmp(png_jmpbuf(png), 1);
}
void PngWarning(png_structp, png_const_charp) {}

// Encodes into an open stream; false on any libpng or stream error.
bool Encode(std::FILE* file, int32_t width, int32_t height, const uint8_t* pixels, const uint8_t* paletteRGB,
            int32_t colours) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    png_color palette[256];
    for (int32_t c = 0; c < colours; ++c)
        palette[c] = png_color{paletteRGB[3 * c], paletteRGB[3 * c + 1], paletteRGB[3 * c + 2]};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Level 9 takes three times as long for a picture a quarter smaller.
    png_set_compression_level(png, Z_DEFAULT_COMPRESSION);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 BitDepth(colours), PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, colours);
    png_write_info(png, info);
    png_set_packing(png); // rows stay one index per byte; libpng packs them to the bit depth
    for (int32_t y = 0; y < height; ++y)
        png_write_row(png, pixels + static_cast<size_t>(y) * static_cast<size_t>(width));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fflush(file) == 0 && !std::ferror(file);
}

bool Fail(int error) {
    errno = error;
    return false;
}

} // namespace

bool WriteIndexedPng(const char* path, int32_t width, int32_t height, const uint8_t* pixels,
                     const uint8_t* paletteRGB, int32_t colours) {
    if (path == nullptr || path[0] == '\0') return Fail(ENOENT);
    if (width <= 0 || height <= 0 || width > 1 << 16 || height > 1 << 16 || colours < 1 || colours > 256)
        return Fail(EINVAL);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i)
        if (pixels[i] >= colours) return Fail(EINVAL);
    struct stat st;
    const bool exists = stat(path, &st) == 0;
    if ((exists && S_ISDIR(st.st_mode)) || path[std::strlen(path) - 1] == '/') return Fail(EISDIR);

    const char* slash = std::strrchr(path, '/');
    const std::string dir = slash == nullptr ? "." : slash == path ? "/" : std::string(path, slash);
    const std::string base = slash == nullptr ? path : slash + 1;
    std::string temp = dir + "/." + base + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    // The picture gets the old file's permissions, or those of a newly created file.
    mode_t mode = exists ? st.st_mode & 07777 : 0666;
    if (!exists) {
        const mode_t mask = umask(0);
        umask(mask);
        mode &= ~mask;
    }
    int error = 0;
    std::FILE* file = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
    if (file == nullptr) {
        error = errno;
        close(fd);
    } else {
        errno = 0;
        if (!Encode(file, width, height, pixels, paletteRGB, colours)) error = errno != 0 ? errno : EIO;
        if (error == 0 && fsync(fileno(file)) != 0) error = errno;
        if (std::fclose(file) != 0 && error == 0) error = errno;
    }
    if (error == 0 && std::rename(temp.c_str(), path) != 0) error = errno;
    if (error != 0) {
        unlink(temp.c_str());
        return Fail(error);
    }
    const int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}

bool WriteScreenshot(const char* path) {
    if (path == nullptr || path[0] == '\0' || Device.width <= 0) return false;
    return WriteIndexedPng(path, Device.width, Device.height, Device.pixels, &Palette[0][0], 16);
}
