#include "font_sheet.h"

#include <stb_easy_font.h>

#include <fstream>
#include <vector>

#include "canvas.h"

namespace yeb::demo {
namespace {

// The quads of one character as the stroke font lays it out at the origin.
std::vector<float> glyphQuads(char code) {
    char text[2] = {code, '\0'};
    std::vector<char> vertices(1000 * 16);
    const int quads =
        stb_easy_font_print(0.0f, 0.0f, text, nullptr, vertices.data(), static_cast<int>(vertices.size()));
    std::vector<float> corners;  // x0, y0, x1, y1 per quad
    for (int q = 0; q < quads; ++q) {
        const float* v = reinterpret_cast<const float*>(vertices.data() + q * 4 * 16);
        corners.insert(corners.end(), {v[0], v[1], v[8], v[9]});  // vertex 0 and vertex 2: opposite corners
    }
    return corners;
}

}  // namespace

void writeFontSheet(const std::filesystem::path& folder, const std::string& stem) {
    constexpr int Scale = 1, Padding = 2;
    Canvas sheet(256, 256);
    std::ofstream metrics(folder / (stem + ".txt"));
    for (int code = 32; code < 256; ++code) {
        const int cell = code - 32;
        const int left = cell % FontColumns * FontCellWidth, top = cell / FontColumns * FontCellHeight;
        // The stroke font knows the printable ASCII range; the codes above it are drawn as blanks.
        int advance = 6;
        if (code < 127) {
            const char text[2] = {static_cast<char>(code), '\0'};
            advance = stb_easy_font_width(const_cast<char*>(text));
            const std::vector<float> quads = glyphQuads(static_cast<char>(code));
            for (std::size_t q = 0; q < quads.size(); q += 4) {
                const int x0 = left + Padding + static_cast<int>(quads[q]) * Scale;
                const int y0 = top + Padding + 2 + static_cast<int>(quads[q + 1]) * Scale;
                const int x1 = left + Padding + static_cast<int>(quads[q + 2]) * Scale;
                const int y1 = top + Padding + 2 + static_cast<int>(quads[q + 3]) * Scale;
                sheet.fillRect(x0, y0, x1, y1, rgb(255, 255, 255));
            }
        }
        metrics << code << ' ' << left << ' ' << top << ' ' << advance + Padding << ' ' << 14 << '\n';
    }
    sheet.savePng(folder / (stem + ".png"));
}

}  // namespace yeb::demo
