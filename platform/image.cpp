// Pictures as densities: the file is read as a stream (a pipe works like a file), its kind told by its
// first bytes, PNG decoded by libpng with every pixel expanded to grey or RGB with alpha, PGM and PBM
// by their own few rules; every value becomes a density through one tone table or the luminance.
#include "platform/image.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <png.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/input_file.h"

namespace {

// The bytes of the picture, read in blocks as the decoder asks for them and counted against the limit.
struct Input {
    InputFile file{-1, 0, false, -1, -1, false}; // opened by the one input opener (input_file.h)
    std::vector<uint8_t> block = std::vector<uint8_t>(size_t{1} << 16);
    size_t at = 0;
    size_t have = 0;
    int64_t taken = 0;
    int systemError = 0; // the errno of a failed read
    bool tooLong = false;
    bool ended = false;
};

bool Refill(Input& in) {
    while (!in.ended) {
        const int64_t n = ReadInput(in.file, in.block.data(), in.block.size());
        if (n <= 0) {
            if (n < 0) in.systemError = errno;
            in.ended = true;
            break;
        }
        in.taken += n;
        if (in.taken > MaxImageBytes) {
            in.tooLong = true;
            in.ended = true;
            break;
        }
        in.at = 0;
        in.have = static_cast<size_t>(n);
        return true;
    }
    return false;
}

// The next byte, or -1 at the end of the file, after a failed read or past the limit.
int NextByte(Input& in) {
    if (in.at == in.have && !Refill(in)) return -1;
    return in.block[in.at++];
}

// Copies up to count bytes; the number copied (less only at the end, an error or the limit).
size_t TakeBytes(Input& in, uint8_t* out, size_t count) {
    size_t got = 0;
    while (got < count) {
        if (in.at == in.have && !Refill(in)) break;
        const size_t n = std::min(count - got, in.have - in.at);
        std::memcpy(out + got, in.block.data() + in.at, n);
        in.at += n;
        got += n;
    }
    return got;
}

ImageResult Result(ImageError error, int systemError, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
ImageResult Result(ImageError error, int systemError, const char* format, ...) {
    ImageResult r{error, systemError, {}};
    va_list args;
    va_start(args, format);
    std::vsnprintf(r.detail, sizeof r.detail, format, args);
    va_end(args);
    return r;
}

ImageResult TooLongFile() {
    return Result(ImageError::TooLarge, 0, "a file of more than %lld MiB",
                  static_cast<long long>(MaxImageBytes >> 20));
}

// What stopped a decoder that ran out of bytes: the read error, the limit, or the picture itself.
ImageResult Failure(const Input& in, const char* what) {
    if (in.systemError != 0)
        return Result(ImageError::ReadFailed, in.systemError, "%s", std::strerror(in.systemError));
    if (in.tooLong) return TooLongFile();
    return Result(ImageError::Damaged, 0, "%s", what);
}

ImageResult TooManyPixels(int64_t width, int64_t height) {
    return Result(ImageError::TooLarge, 0, "%lld x %lld pixels", static_cast<long long>(width),
                  static_cast<long long>(height));
}

// The density of a brightness b in 0..1 before alpha.
double Tone(double b, const DensityOptions& o) {
    if (o.invert) b = 1 - b;
    return o.gamma == 1.0 ? b : std::pow(b, o.gamma);
}

// Tone of every stored level 0..largest, so that grey pictures need no power per pixel.
std::vector<float> ToneTable(int32_t largest, const DensityOptions& o) {
    std::vector<float> table(static_cast<size_t>(largest) + 1);
    for (int32_t v = 0; v <= largest; ++v)
        table[static_cast<size_t>(v)] = static_cast<float>(Tone(static_cast<double>(v) / largest, o));
    return table;
}

bool StartGrid(DensityGrid& grid, int64_t width, int64_t height) {
    try {
        grid.density.assign(static_cast<size_t>(width * height), 0.0f);
    } catch (const std::bad_alloc&) {
        return false;
    }
    grid.width = static_cast<int32_t>(width);
    grid.height = static_cast<int32_t>(height);
    return true;
}

// ---- PNG ----------------------------------------------------------------------------------------

struct PngState {
    Input* in = nullptr;
    char message[96] = "";
    std::vector<uint8_t> rows;
    std::vector<float> tones;
};

// libpng reports its errors here; the read is abandoned through the jump buffer.
void PngError(png_structp png, png_const_charp message) {
    auto* s = static_cast<PngState*>(png_get_error_ptr(png));
    std::snprintf(s->message, sizeof s->message, "%s", message);
    std::longjmp(png_jmpbuf(png), 1);
}
void PngWarning(png_structp, png_const_charp) {}

void PngInput(png_structp png, png_bytep data, size_t length) {
    auto* s = static_cast<PngState*>(png_get_io_ptr(png));
    if (TakeBytes(*s->in, data, length) < length) png_error(png, "the file ends early");
}

// One decoded row (channels of grey or RGB, then alpha when there is one; 8 or 16 bits) as densities.
void PngRow(const uint8_t* row, int32_t width, int channels, int depth, const std::vector<float>& tones,
            const DensityOptions& o, float* out) {
    const bool wide = depth == 16;
    const double largest = wide ? 65535.0 : 255.0;
    auto sample = [&](int32_t i) -> uint32_t {
        return wide ? static_cast<uint32_t>(row[2 * i] << 8 | row[2 * i + 1]) : row[i];
    };
    const bool colour = channels >= 3;
    const bool alpha = channels == 2 || channels == 4;
    for (int32_t x = 0; x < width; ++x) {
        const int32_t first = x * channels;
        double d;
        if (colour) {
            const double y = 0.2126 * sample(first) + 0.7152 * sample(first + 1) + 0.0722 * sample(first + 2);
            d = Tone(std::min(1.0, y / largest), o);
        } else {
            d = tones[sample(first)];
        }
        if (alpha) d *= sample(first + channels - 1) / largest;
        out[x] = static_cast<float>(d);
    }
}

ImageResult DecodePng(Input& in, const DensityOptions& o, DensityGrid& grid) {
    PngState s;
    s.in = &in;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, PngError, PngWarning);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Result(ImageError::ReadFailed, ENOMEM, "%s", std::strerror(ENOMEM));
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Failure(in, s.message);
    }
    png_set_read_fn(png, &s, PngInput);
    png_set_sig_bytes(png, 8);
    // Our own limit on the pixels, with its own message; libpng's would refuse wide pictures first.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(png, info);
    const int64_t width = png_get_image_width(png, info);
    const int64_t height = png_get_image_height(png, info);
    if (width * height > MaxImagePixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        return TooManyPixels(width, height);
    }
    // Palette to RGB, grey below 8 bits to 8 (scaled exactly: 4-bit v becomes 17 v), transparency
    // to an alpha channel. No gamma transformation: the values stay as stored.
    png_set_expand(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    const int depth = png_get_bit_depth(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    bool allocated = StartGrid(grid, width, height);
    if (allocated) {
        try {
            // An interlaced picture is built up over its passes; otherwise one row at a time will do.
            s.rows.assign(passes > 1 ? rowBytes * static_cast<size_t>(height) : rowBytes, 0);
            if (channels < 3) s.tones = ToneTable(depth == 16 ? 65535 : 255, o);
        } catch (const std::bad_alloc&) {
            allocated = false;
        }
    }
    if (!allocated) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Result(ImageError::ReadFailed, ENOMEM, "%s", std::strerror(ENOMEM));
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (int64_t y = 0; y < height; ++y) {
            uint8_t* row = s.rows.data() + (passes > 1 ? static_cast<size_t>(y) * rowBytes : 0);
            png_read_row(png, row, nullptr);
            if (pass == passes - 1)
                PngRow(row, static_cast<int32_t>(width), channels, depth, s.tones, o,
                       grid.density.data() + static_cast<size_t>(y * width));
        }
    }
    // The chunks after the pixels are not read: they carry nothing the densities need.
    png_destroy_read_struct(&png, &info, nullptr);
    return Result(ImageError::None, 0, "%s", "");
}

// ---- PGM and PBM --------------------------------------------------------------------------------

bool IsBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Skips blanks and comments ('#' to the end of the line) from the byte c on; c is then the next byte.
void SkipBlanks(Input& in, int& c) {
    while (c == '#' || IsBlank(c)) {
        if (c == '#')
            while (c != '\n' && c != '\r' && c != -1)
                c = NextByte(in);
        else
            c = NextByte(in);
    }
}

// A decimal number after blanks and comments; c is the byte after its last digit. Values above
// 10^9 are kept at 10^9 + 1, which every check below refuses. False when no digit is there.
bool TakeNumber(Input& in, int& c, int64_t& value) {
    SkipBlanks(in, c);
    if (c < '0' || c > '9') return false;
    value = 0;
    while (c >= '0' && c <= '9') {
        value = std::min<int64_t>(value * 10 + (c - '0'), 1000000001);
        c = NextByte(in);
    }
    return true;
}

// A byte of the header as a message names it.
std::string Shown(int c) {
    if (c == -1) return "the end of the file";
    char text[16];
    if (c >= 0x21 && c < 0x7f)
        std::snprintf(text, sizeof text, "'%c'", c);
    else
        std::snprintf(text, sizeof text, "byte %d", c);
    return text;
}

// kind: '1' plain PBM, '2' plain PGM, '4' raw PBM, '5' raw PGM. "P" and the kind are already read.
ImageResult DecodeNetpbm(Input& in, char kind, const DensityOptions& o, DensityGrid& grid) {
    const bool bitmap = kind == '1' || kind == '4';
    const bool plain = kind == '1' || kind == '2';
    int c = NextByte(in);
    if (!IsBlank(c) && c != '#') return Result(ImageError::UnknownFormat, 0, "not a PNG, PGM or PBM picture");
    int64_t width = 0, height = 0, largest = 1;
    const char* const names[3] = {"width", "height", "largest value"};
    int64_t* const fields[3] = {&width, &height, &largest};
    for (int f = 0; f < (bitmap ? 2 : 3); ++f) {
        if (!TakeNumber(in, c, *fields[f]))
            return Failure(
                in, (std::string("no ") + names[f] + " in the header, " + Shown(c) + " instead").c_str());
    }
    if (width == 0 || height == 0) return Result(ImageError::Damaged, 0, "a picture of no pixels");
    if (width * height > MaxImagePixels) return TooManyPixels(width, height);
    if (largest < 1 || largest > 65535)
        return Result(ImageError::Damaged, 0, "the largest value %lld is outside 1..65535",
                      static_cast<long long>(largest));
    // The single blank that ends the header; the raw pixels follow at once.
    if (!IsBlank(c)) return Failure(in, (std::string("the header ends in ") + Shown(c)).c_str());
    if (!StartGrid(grid, width, height))
        return Result(ImageError::ReadFailed, ENOMEM, "%s", std::strerror(ENOMEM));
    // In a PBM a set bit is black: level 1 - bit of a picture whose largest value is 1.
    const std::vector<float> tones = ToneTable(static_cast<int32_t>(largest), o);
    float* out = grid.density.data();
    const int64_t count = width * height;
    char what[96];
    auto cutOff = [&](int64_t done) {
        std::snprintf(what, sizeof what, "the file ends after %lld of its %lld x %lld pixels",
                      static_cast<long long>(done), static_cast<long long>(width),
                      static_cast<long long>(height));
        return Failure(in, what);
    };
    if (plain) {
        for (int64_t i = 0; i < count; ++i) {
            int64_t v = 0;
            if (bitmap) {
                c = NextByte(in);
                SkipBlanks(in, c);
                if (c != '0' && c != '1') {
                    if (c == -1) return cutOff(i);
                    std::snprintf(what, sizeof what, "pixel %lld is %s, not 0 or 1",
                                  static_cast<long long>(i + 1), Shown(c).c_str());
                    return Result(ImageError::Damaged, 0, "%s", what);
                }
                v = 1 - (c - '0');
            } else {
                if (!TakeNumber(in, c, v)) {
                    if (c == -1) return cutOff(i);
                    std::snprintf(what, sizeof what, "pixel %lld is %s, not a number",
                                  static_cast<long long>(i + 1), Shown(c).c_str());
                    return Failure(in, what);
                }
                if (v > largest) {
                    std::snprintf(what, sizeof what, "pixel %lld is %lld, above the largest value %lld",
                                  static_cast<long long>(i + 1), static_cast<long long>(v),
                                  static_cast<long long>(largest));
                    return Result(ImageError::Damaged, 0, "%s", what);
                }
            }
            out[i] = tones[static_cast<size_t>(v)];
        }
        return Result(ImageError::None, 0, "%s", "");
    }
    const size_t rowBytes =
        bitmap ? static_cast<size_t>((width + 7) / 8) : static_cast<size_t>(width) * (largest > 255 ? 2 : 1);
    std::vector<uint8_t> row(rowBytes);
    for (int64_t y = 0; y < height; ++y) {
        if (TakeBytes(in, row.data(), rowBytes) < rowBytes) return cutOff(y * width);
        for (int64_t x = 0; x < width; ++x) {
            int64_t v;
            if (bitmap)
                v = 1 - (row[static_cast<size_t>(x / 8)] >> (7 - x % 8) & 1);
            else if (largest > 255)
                v = row[static_cast<size_t>(2 * x)] << 8 | row[static_cast<size_t>(2 * x + 1)];
            else
                v = row[static_cast<size_t>(x)];
            if (v > largest) {
                std::snprintf(what, sizeof what, "pixel %lld is %lld, above the largest value %lld",
                              static_cast<long long>(y * width + x + 1), static_cast<long long>(v),
                              static_cast<long long>(largest));
                return Result(ImageError::Damaged, 0, "%s", what);
            }
            out[y * width + x] = tones[static_cast<size_t>(v)];
        }
    }
    return Result(ImageError::None, 0, "%s", "");
}

ImageResult Decode(Input& in, const DensityOptions& o, DensityGrid& grid) {
    uint8_t signature[8];
    const size_t got = TakeBytes(in, signature, 2);
    if (got == 2 && signature[0] == 'P' && std::strchr("1245", signature[1]) != nullptr && signature[1] != 0)
        return DecodeNetpbm(in, static_cast<char>(signature[1]), o, grid);
    const size_t more = got == 2 ? TakeBytes(in, signature + 2, 6) : 0;
    if (got + more == 8 && png_sig_cmp(signature, 0, 8) == 0) return DecodePng(in, o, grid);
    if (in.systemError != 0 || in.tooLong) return Failure(in, "");
    if (got == 0) return Result(ImageError::UnknownFormat, 0, "an empty file");
    return Result(ImageError::UnknownFormat, 0, "not a PNG, PGM or PBM picture");
}

} // namespace

ImageResult ReadDensityImage(const char* path, const DensityOptions& options, DensityGrid& grid) {
    grid = DensityGrid{};
    Input in;
    // Through the one opener of inputs: a FIFO that nothing writes to is refused, never waited for,
    // and a socket or a directory is no picture.
    in.file = std::strcmp(path, "-") == 0 ? InputFromDescriptor(STDIN_FILENO) : OpenInputFile(path);
    if (in.file.fd < 0) {
        const int error = in.file.error;
        CloseInputFile(in.file);
        return Result(ImageError::CannotOpen, error, "%s", InputErrorText(error));
    }
    // A plain file too long is refused before a byte is read; a stream is counted as it is read.
    if (!in.file.stream && in.file.size > MaxImageBytes) {
        CloseInputFile(in.file);
        return TooLongFile();
    }
    const ImageResult r = Decode(in, options, grid);
    CloseInputFile(in.file);
    if (r.error != ImageError::None) grid = DensityGrid{};
    return r;
}
