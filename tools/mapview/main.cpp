// orv_mapview <asset root> <folder>: draws every stored sample map with the generated tile sheets
// into <folder>/<map number>_<data name>.png, one logical pixel per pixel.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "GameData.h"
#include "Main.h"
#include "MapRender.h"
#include "Png.h"
#include "sdl/SdlImage.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    using namespace orv;
    if (argc != 3) {
        std::fprintf(stderr, "usage: orv_mapview <asset root> <output folder>\n");
        return 2;
    }
    const fs::path root = argv[1], outDir = argv[2];
    try {
        // The numbered files are joined as raw bytes, not decoded as images, and the first missing
        // number ends the list.
        plat::ByteArray blob;
        const fs::path data = root / "data" / "144" / "en";
        for (int i = 0; fs::exists(data / ("dt" + std::to_string(i) + ".png")); ++i) {
            std::ifstream in(data / ("dt" + std::to_string(i) + ".png"), std::ios::binary);
            blob.writeBytes(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
        }
        // Rewinds so that GameData::read starts at the first byte.
        blob.setPosition(0);
        Main::clearData();
        GameData::read(blob);

        plat::sdl::SdlImage codec;
        // Throws on an unreadable sheet, so renderMap never runs with one missing.
        auto sheet = [&](size_t slot) {
            auto b = codec.load((root / "img" / std::string(Main::FNM_IMGS[slot])).string());
            if (!b) throw std::runtime_error("cannot read tile sheet " + std::string(Main::FNM_IMGS[slot]));
            return *b;
        };
        // Members are filled in declaration order, autoTiles, plain, upper, which is why slot 1
        // comes before slot 0.
        tiles::Sheets sheets{sheet(1), sheet(0), sheet(2)};
        // Only the first two columns of each row are kept; renderMap reads the second one of table
        // 0.
        tiles::AttrTables at;
        for (int k = 0; k < 2; ++k)
            for (const auto& row : Main::masinf[k]) at[k].push_back({row[0], row[1]});

        fs::create_directories(outDir);
        int n = 0;
        for (size_t m = 0; m < Main::MAP_INF.size(); ++m) {
            // Slots without a stored map are skipped but still use up their number, so file names
            // match the map index.
            if (m >= Main::mapdt.size() || !Main::mapdt[m]) continue;
            auto g = tiles::MapGrid::unpack(*Main::mapdt[m], Main::MAP_INF[m][Main::MI_LOOP] != 0);
            std::string name = std::to_string(m) + "_" + Main::MAP_INF[m][Main::MI_NM].str() + ".png";
            // The first failed write ends the run with status 1; maps already written stay.
            if (!plat::writePng(tiles::renderMap(g, at, sheets), (outDir / name).string()))
                throw std::runtime_error("cannot write " + (outDir / name).string());
            ++n;
        }
        std::printf("orv_mapview: %d map overviews under %s\n", n, outDir.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orv_mapview: %s\n", e.what());
        return 1;
    }
    return 0;
}
