// The build-time pictures: screen regions copied from our framebuffer and written through libpng.
#include "tools/picture.h"

#include "platform/display.h"
#include "platform/drivers.h"
#include "platform/graphics.h"
#include "screen/graphics_start.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

Picture BlankPicture(int width, int height, uint8_t colour) {
    Picture p;
    p.width = width;
    p.height = height;
    p.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), colour);
    return p;
}

void StartHeadlessGraphics(const char* driverWord) {
    int driver = 0;
    int mode = 0;
    if (!DriverFromName(driverWord, &driver, &mode)) {
        std::fprintf(stderr, "no adapter named %s\n", driverWord);
        std::exit(2);
    }
    SetDisplayKind(DisplayKind::Headless);
    ChooseGraphicsDriver(driver, mode);
    StartGraphics(); // ends the program with its message when the graphics cannot start
}

Picture CopyScreen(int x, int y, int width, int height) {
    Picture p = BlankPicture(width, height, 0);
    const int screenWidth = GetMaxX() + 1;
    const int screenHeight = GetMaxY() + 1;
    const uint8_t* screen = FrameBuffer();
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const int sx = x + col;
            const int sy = y + row;
            if (sx >= 0 && sy >= 0 && sx < screenWidth && sy < screenHeight)
                p.pixels[static_cast<size_t>(row) * width + col] = screen[sy * screenWidth + sx];
        }
    }
    return p;
}

void Paste(Picture& sheet, const Picture& part, int x, int y) {
    for (int row = 0; row < part.height; ++row) {
        for (int col = 0; col < part.width; ++col) {
            const int tx = x + col;
            const int ty = y + row;
            if (tx >= 0 && ty >= 0 && tx < sheet.width && ty < sheet.height)
                sheet.pixels[static_cast<size_t>(ty) * sheet.width + tx] =
                    part.pixels[static_cast<size_t>(row) * part.width + col];
        }
    }
}

namespace {

bool Encode(const Picture& picture, FILE* file) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, picture.width, picture.height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    for (int i = 0; i < 16; ++i)
        colours[i] = {Palette[i][0], Palette[i][1], Palette[i][2]};
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    png_set_packing(png); // one palette index per byte in memory, two per byte in the file
    std::vector<png_byte> row(static_cast<size_t>(picture.width));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x)
            row[x] = picture.pixels[static_cast<size_t>(y) * picture.width + x] & 15;
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool WritePicture(const Picture& picture, const char* path) {
    std::string temp = std::string(path) + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    bool ok = Encode(picture, file);
    ok = std::fflush(file) == 0 && ok;
    ok = fchmod(fd, 0644) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path) != 0) ok = false;
    if (!ok) unlink(temp.c_str());
    return ok;
}
