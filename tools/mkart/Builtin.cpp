// The built-in pictures.
//
// The system picture, 132 x 96:
//   (d x 7, 12) 7 x 11   digit d, the plain row (recovery numbers, green)
//   (d x 7, 24) 7 x 11   digit d, the damage row (white)
//   (84, 24 + 6 k) 6 x 6 the four frames of the message page cursor
//   (120, 0) 12 x 84     window background texture, tiles seamlessly both ways
//   (120, 84) 12 x 12    window frame: 4 x 4 corners, edge pieces at (124, 84), (124, 92), (120, 88),
//                        (128, 88); the centre (124, 88) is not used
// The logo, 192 x 96, and one lettering picture per language of the same size, laid over it.
#include "Builtin.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "Art.h"

namespace orv::mkart {

namespace {

constexpr int LW = 192, LH = 96;

// Digits for the damage numbers: 5 x 7 glyphs, thickened, with a dark rim, in 7 x 11 cells.
void digitRow(plat::Bitmap& b, int y0, Color top, Color bottom) {
    for (int d = 0; d < 10; ++d) {
        plat::Bitmap g(7, 11);
        Pen p(g);
        char s[2] = {char('0' + d), 0};
        // The 5 x 7 glyph stretched to 9 rows, so the numbers read well over a monster.
        plat::Bitmap glyph(5, 7);
        Pen(glyph).text(0, 0, s, top);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 5; ++x)
                if (alphaOf(glyph.getPixel(x, y * 7 / 9))) p.set(x + 1, y + 1, mix(top, bottom, y / 8.0));
        p.outline(INK);
        blit(b, d * 7, y0, g, 0, 0, 7, 11);
    }
}

// Hand-drawn glyphs for the names written in other scripts, 14 rows, '#' a dot. Only the signs the
// string tables' names use are here; a missing one stops the build.
struct ScriptGlyph {
    std::string_view utf8;
    std::array<std::string_view, 14> rows;
};
constexpr ScriptGlyph SCRIPT[] = {
    {"ル",
     {"", "", "...#.....#..", "...#.....#..", "...#.....#..", "...#.....#..", "...#.....#..",
      "...#.....#...#", "..#......#..#.", "..#......#.#..", ".#.......##...", "#.......#.....", "", ""}},
    {"メ",
     {"", "", "..........#..", "..........#..", "..#......#...", "...##...#....", ".....#.#.....",
      "......#......", ".....#.##....", "....#....#...", "..##.........", "##...........", "", ""}},
    {"リ",
     {"", "", "..#......#..", "..#......#..", "..#......#..", "..#......#..", "..#......#..", "..#......#..",
      ".........#..", "........#...", ".......#....", ".....##.....", "", ""}},
    {"里",
     {"", ".###########.", ".#....#....#.", ".#....#....#.", ".###########.", ".#....#....#.",
      ".#....#....#.", ".###########.", "......#......", "..#########..", "......#......", "......#......",
      "#############", ""}},
    {"卢",
     {"......#......", "......#####..", "......#......", "......#......", ".###########.", ".#.........#.",
      ".#.........#.", ".###########.", ".#...........", ".#...........", ".#...........", "#............",
      "#............", ""}},
    {"梅",
     {"..#....#.....", "..#...######.", "..#..#.......", "#####..#####.", "..#...#.#..#.", ".###..#..#.#.",
      ".###..#.....#", "#.#.##########", "..#...#.#..#.", "..#...#..#.#.", "..#...######.", "..#.........#",
      "..#.......##.", ""}},
    {"盧",
     {"......#......", "......#####..", ".############", ".#....#......", ".#..#######..", ".#..#..#..#..",
      ".#..#######..", ".#..#..#..#..", "#...#######..", "..#########..", "..#..#.#..#..", "..#..#.#..#..",
      "#############", ""}},
};

// Splits UTF-8 text into its characters.
std::vector<std::string_view> charsOf(std::string_view s) {
    std::vector<std::string_view> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

const ScriptGlyph& scriptGlyph(std::string_view ch) {
    for (const auto& g : SCRIPT)
        if (g.utf8 == ch) return g;
    throw std::runtime_error("the lettering has no glyph for \"" + std::string(ch) + "\"");
}

int glyphWidth(const ScriptGlyph& g) {
    size_t w = 0;
    for (auto r : g.rows) w = std::max(w, r.size());
    return int(w);
}

std::string upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if ((unsigned char)c >= 0x80 || !((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '))
            throw std::runtime_error("the lettering cannot draw the Latin name \"" + std::string(s) + "\"");
    }
    return u;
}

bool isLatin(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (unsigned char)c < 0x80; });
}

}  // namespace

plat::Bitmap systemPicture() {
    plat::Bitmap b(132, 96);
    digitRow(b, 12, rgb(180, 255, 170), rgb(60, 200, 90));
    digitRow(b, 24, rgb(255, 255, 255), rgb(255, 220, 120));
    // Page cursor: a small arrow that bobs.
    for (int k = 0; k < 4; ++k) {
        Pen p(b, 84, 24 + 6 * k, 6, 6);
        int dy = k == 1 ? 1 : k == 3 ? -1 : 0;
        p.triangle(0.5, 1 + dy, 5.5, 1 + dy, 3, 5 + dy, rgb(255, 240, 150));
    }
    // Window background: deep blue with a faint diamond pattern of period 12, seamless.
    {
        Pen p(b, 120, 0, 12, 84);
        for (int y = 0; y < 84; ++y)
            for (int x = 0; x < 12; ++x) {
                int u = (x + y) % 12, v = (x - y % 12 + 12) % 12;
                Color c = rgb(28, 34, 96);
                if (u == 0 || v == 0) c = rgb(34, 42, 110);
                if (u == 6 && v == 6) c = rgb(46, 56, 130);
                p.set(x, y, c);
            }
    }
    // Frame block: four rings from the outside in.
    {
        const Color ring[4] = {rgb(14, 12, 30), rgb(236, 236, 255), rgb(150, 162, 226), rgb(44, 46, 100)};
        Pen p(b, 120, 84, 12, 12);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                int dx = std::min(x, 11 - x), dy = std::min(y, 11 - y);
                int level = std::min(dx, dy);
                if (level > 3) continue;  // centre, not used
                bool corner = dx < 4 && dy < 4;
                if (corner && dx + dy < 1) continue;  // rounded tip stays clear
                if (corner && dx + dy == 1) level = 0;
                p.set(x, y, ring[level]);
            }
    }
    return b;
}

plat::Bitmap logoPicture() {
    plat::Bitmap b(LW, LH);
    Pen p(b);
    const double cx = LW / 2.0;
    Ramp band = rampOf(rgb(60, 80, 170)), gold = rampOf(rgb(230, 190, 70)),
         steel = rampOf(rgb(210, 220, 235)), crest = rampOf(rgb(150, 40, 50));
    // A sword standing behind a crest.
    p.rect(int(cx) - 2, 6, 5, 84, steel[3]);
    p.rect(int(cx) - 2, 6, 2, 84, steel[4]);
    p.rect(int(cx) + 2, 6, 1, 84, steel[1]);
    p.triangle(cx - 2.5, 90, cx + 3.5, 90, cx + 0.5, 95, steel[3]);
    p.rect(int(cx) - 14, 12, 29, 4, gold[3]);
    p.rect(int(cx) - 14, 12, 29, 1, gold[4]);
    p.rect(int(cx) - 2, 2, 5, 10, rampOf(rgb(120, 70, 40))[2]);
    p.ball(cx + 0.5, 2.5, 3, 2.5, gold);
    // Crest: a shield of two halves.
    for (int y = 18; y < 86; ++y) {
        double t = (y - 18) / 68.0,
               half = t < 0.55 ? 34 : 34 * std::sqrt(std::max(0.0, 1 - (t - 0.55) / 0.45));
        for (int x = int(cx - half); x < int(cx + half); ++x) {
            bool rim = x < cx - half + 3 || x >= cx + half - 3 || y < 21;
            p.set(x, y, rim ? gold[y < 21 ? 4 : 2] : crest[x < cx ? 2 : 1]);
        }
    }
    // Banner across the crest, its ends folded back.
    for (int side = 0; side < 2; ++side) {
        double x = side ? LW - 12 : 12, dir = side ? 1 : -1;
        p.triangle(x, 38, x, 66, x + dir * 10, 52, band[1]);
        p.rect(int(side ? LW - 28 : 12), 38, 16, 28, band[1]);
    }
    for (int y = 32; y < 64; ++y)
        for (int x = 22; x < LW - 22; ++x) {
            double nx = (x - cx) / (cx - 22), sag = (1 - nx * nx) * 3;
            double top = 32 + sag, bottom = 62 + sag;
            if (y >= top && y < bottom)
                p.set(x, y, y < top + 2 ? band[4] : y > bottom - 3 ? band[0] : band[2]);
        }
    // Two small monsters keeping watch.
    for (int side = 0; side < 2; ++side) {
        double x = side ? LW - 20 : 20;
        p.ball(x, 82, 11, 9, makeRamp(side ? 100 : 200, 0.6, 0.9));
        p.ellipse(x - 4, 81, 1.4, 2.2, INK);
        p.ellipse(x + 4, 81, 1.4, 2.2, INK);
        p.set(int(x - 4), 80, rgb(255, 255, 255));
        p.set(int(x + 4), 80, rgb(255, 255, 255));
    }
    p.outlineDark(0.8);
    // Sparkles.
    for (auto [x, y] : {std::pair{30, 16}, {162, 12}, {150, 24}}) {
        p.line(x - 2, y, x + 2, y, rgb(255, 250, 210));
        p.line(x, y - 2, x, y + 2, rgb(255, 250, 210));
    }
    return b;
}

plat::Bitmap letteringPicture(std::string_view latinName, std::string_view localName) {
    plat::Bitmap b(LW, LH);
    Pen p(b);
    const std::string title = upper(latinName);
    int scale = 4, tw = Pen::textWidth(title, scale);
    if (tw > LW - 8) scale = 3, tw = Pen::textWidth(title, scale);
    int x0 = (LW - tw) / 2, y0 = 34;
    const Color fill = rgb(255, 236, 140);
    // Drop shadow, then a two-tone fill.
    p.text(x0 + 2, y0 + 2, title, rgb(20, 16, 40), scale);
    p.text(x0, y0, title, fill, scale);
    for (int y = y0 + 14; y < y0 + 28; ++y)
        for (int x = x0; x < x0 + tw; ++x)
            if (p.get(x, y) == fill) p.set(x, y, rgb(240, 170, 60));
    if (!isLatin(localName)) {
        // The name in the language's own script, on the lower part of the banner.
        std::vector<const ScriptGlyph*> gs;
        int w = 0;
        for (auto ch : charsOf(localName)) {
            gs.push_back(&scriptGlyph(ch));
            w += glyphWidth(*gs.back()) + 2;
        }
        const int dot = 2;
        int x = (LW - (w - 2) * dot) / 2;
        for (const ScriptGlyph* g : gs) {
            for (int j = 0; j < 14; ++j)
                for (size_t i = 0; i < g->rows[size_t(j)].size(); ++i)
                    if (g->rows[size_t(j)][i] == '#')
                        p.rect(x + int(i) * dot, 64 + j * dot, dot, dot, rgb(255, 255, 255));
            x += (glyphWidth(*g) + 2) * dot;
        }
    }
    p.outline(INK);
    return b;
}

std::string appNameOf(const std::string& tablePath) {
    std::ifstream in(tablePath);
    if (!in) throw std::runtime_error("cannot read " + tablePath);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("app_name\t", 0) == 0) return line.substr(9);
    }
    throw std::runtime_error(tablePath + " names no app_name");
}

}  // namespace orv::mkart
