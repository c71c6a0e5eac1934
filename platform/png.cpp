// The screen and other pictures as PNG files: libpng, indexed colour at the smallest bit depth that
// holds the palette, zlib's default compression; encoded in memory, then written by the safe replacement.
#include "platform/png.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/safe_file.h"

#include <cerrno>
#include <csetjmp>
#include <new>
#include <png.h>
#include <vector>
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

// libpng hands the encoded bytes here, into the buffer behind the write pointer.
void Collect(png_structp png, png_bytep data, png_size_t length) {
    auto& bytes = *static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    try {
        bytes.insert(bytes.end(), data, data + length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory"); // no exception may pass through libpng's C frames
    }
}
void Flush(png_structp) {}

// Encodes into bytes; false on any libpng error (out of memory, in practice).
bool Encode(std::vector<uint8_t>& bytes, int32_t width, int32_t height, const uint8_t* pixels,
            const uint8_t* paletteRGB, int32_t colours) {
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
    png_set_write_fn(png, &bytes, Collect, Flush);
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
    return true;
}

bool Fail(int error) {
    errno = error;
    return false;
}

} // namespace

bool EncodeIndexedPng(std::vector<uint8_t>& bytes, int32_t width, int32_t height, const uint8_t* pixels,
                      const uint8_t* paletteRGB, int32_t colours) {
    if (width <= 0 || height <= 0 || width > 1 << 16 || height > 1 << 16 || colours < 1 || colours > 256)
        return Fail(EINVAL);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i)
        if (pixels[i] >= colours) return Fail(EINVAL);
    bytes.clear();
    if (!Encode(bytes, width, height, pixels, paletteRGB, colours)) return Fail(ENOMEM);
    return true;
}

bool WriteIndexedPng(const char* path, int32_t width, int32_t height, const uint8_t* pixels,
                     const uint8_t* paletteRGB, int32_t colours) {
    if (path == nullptr || path[0] == '\0') return Fail(ENOENT);
    std::vector<uint8_t> bytes;
    if (!EncodeIndexedPng(bytes, width, height, pixels, paletteRGB, colours)) return false;
    const SafeFileResult r = ReplaceFileSafely(path, bytes.data(), bytes.size());
    return r.error == 0 ? true : Fail(r.error);
}

bool WriteScreenshot(const char* path) {
    if (path == nullptr || path[0] == '\0' || Device.width <= 0) return false;
    return WriteIndexedPng(path, Device.width, Device.height, Device.pixels, &Palette[0][0], 16);
}
