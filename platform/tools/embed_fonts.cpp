// Build tool: turns Debian's font files (an 8x8 PSF console font and Hershey .jhf stroke fonts) into a C++
// source with the glyphs as byte arrays, so that the editor reads no font file at run time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

bool ReadGzip(const char* path, std::vector<uint8_t>& out) {
    gzFile f = gzopen(path, "rb");
    if (!f) return false;
    uint8_t buf[4096];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0)
        out.insert(out.end(), buf, buf + n);
    bool ok = n == 0;
    gzclose(f);
    return ok;
}

bool ReadText(const char* path, std::string& out) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return true;
}

// PSF1 (magic 36 04) or PSF2 with 8x8 glyphs; the first 256 glyphs, one byte per row.
bool ParsePsf(const std::vector<uint8_t>& d, std::vector<uint8_t>& glyphs) {
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        if (d[3] != 8 || d.size() < 4 + 256 * 8) return false;
        glyphs.assign(d.begin() + 4, d.begin() + 4 + 256 * 8);
        return true;
    }
    if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xb5 && d[2] == 0x4a && d[3] == 0x86) {
        auto word = [&](int i) {
            return uint32_t(d[i]) | uint32_t(d[i + 1]) << 8 | uint32_t(d[i + 2]) << 16 |
                   uint32_t(d[i + 3]) << 24;
        };
        uint32_t header = word(8), count = word(16), bytes = word(20), height = word(24), width = word(28);
        if (width != 8 || height != 8 || bytes != 8 || count < 256 || d.size() < header + 256 * 8)
            return false;
        glyphs.assign(d.begin() + header, d.begin() + header + 256 * 8);
        return true;
    }
    return false;
}

// A .jhf file: per glyph a 5-digit number, a 3-digit vertex count (the first vertex is the left and right
// extent), then the vertices as letter pairs offset from 'R'; " R" lifts the pen. A glyph may run over
// several lines. The blob: "KSF1", glyph count, first character, then per glyph left, right, a 16-bit
// point count and the points as signed byte pairs, x = -128 for a pen lift.
bool ParseJhf(const std::string& text, std::vector<uint8_t>& blob, std::string& error) {
    std::vector<std::vector<uint8_t>> glyphs;
    size_t i = 0;
    auto skipBreaks = [&] {
        while (i < text.size() && (text[i] == '\n' || text[i] == '\r'))
            ++i;
    };
    while (true) {
        skipBreaks();
        if (i >= text.size()) break;
        if (i + 8 > text.size()) return error = "truncated glyph header", false;
        int count = std::atoi(text.substr(i + 5, 3).c_str());
        i += 8;
        if (count < 1) return error = "bad vertex count", false;
        std::vector<uint8_t> g;
        std::vector<uint8_t> points;
        for (int v = 0; v < count; ++v) {
            char pair[2];
            for (char& c : pair) {
                skipBreaks();
                if (i >= text.size()) return error = "truncated glyph", false;
                c = text[i++];
            }
            if (v == 0) {
                g.push_back(uint8_t(int8_t(pair[0] - 'R')));
                g.push_back(uint8_t(int8_t(pair[1] - 'R')));
            } else if (pair[0] == ' ' && pair[1] == 'R') {
                points.push_back(0x80);
                points.push_back(0);
            } else {
                points.push_back(uint8_t(int8_t(pair[0] - 'R')));
                points.push_back(uint8_t(int8_t(pair[1] - 'R')));
            }
        }
        uint16_t n = uint16_t(points.size() / 2);
        g.push_back(uint8_t(n & 0xff));
        g.push_back(uint8_t(n >> 8));
        g.insert(g.end(), points.begin(), points.end());
        glyphs.push_back(g);
    }
    if (glyphs.size() != 96) return error = "expected the 96 glyphs of ASCII 32..127", false;
    blob = {'K', 'S', 'F', '1', uint8_t(glyphs.size()), 32};
    for (auto& g : glyphs)
        blob.insert(blob.end(), g.begin(), g.end());
    return true;
}

void WriteArray(FILE* out, const char* name, const std::vector<uint8_t>& data) {
    std::fprintf(out, "extern const uint8_t %s[] = {", name);
    for (size_t i = 0; i < data.size(); ++i)
        std::fprintf(out, "%s%u,", i % 24 == 0 ? "\n    " : "", data[i]);
    std::fprintf(out, "\n};\nextern const uint32_t %sSize = %zu;\n\n", name, data.size());
}

} // namespace

// embed_fonts OUTPUT.cpp CONSOLEFONT.psf.gz NAME=FILE.jhf...
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: embed_fonts OUTPUT.cpp FONT8x8.psf.gz NAME=FILE.jhf...\n");
        return 2;
    }
    std::vector<uint8_t> psf, bitmap;
    if (!ReadGzip(argv[2], psf) || !ParsePsf(psf, bitmap)) {
        std::fprintf(stderr, "embed_fonts: %s is not a readable 8x8 PSF font\n", argv[2]);
        return 1;
    }
    std::string tmp = std::string(argv[1]) + ".tmp";
    FILE* out = std::fopen(tmp.c_str(), "w");
    if (!out) {
        std::perror(tmp.c_str());
        return 1;
    }
    std::fprintf(out, "// Generated by embed_fonts from %s and Hershey stroke fonts; do not edit.\n",
                 argv[2]);
    std::fprintf(out, "#include <cstdint>\n\n");
    WriteArray(out, "EmbeddedBitmapFont", bitmap);
    for (int a = 3; a < argc; ++a) {
        const char* eq = std::strchr(argv[a], '=');
        if (!eq) {
            std::fprintf(stderr, "embed_fonts: %s is not NAME=FILE\n", argv[a]);
            return 2;
        }
        std::string name(argv[a], size_t(eq - argv[a])), text, error;
        std::vector<uint8_t> blob;
        if (!ReadText(eq + 1, text) || !ParseJhf(text, blob, error)) {
            std::fprintf(stderr, "embed_fonts: %s: %s\n", eq + 1,
                         error.empty() ? "cannot read" : error.c_str());
            return 1;
        }
        WriteArray(out, ("Embedded" + name + "Strokes").c_str(), blob);
    }
    if (std::fclose(out) != 0 || std::rename(tmp.c_str(), argv[1]) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
