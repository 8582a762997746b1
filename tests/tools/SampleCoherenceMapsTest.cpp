// The built sample game holds together: every tile its maps use is drawn where the map drawing reads
// it, the tile attributes say what the pictures show, and the places the rules put the player on are
// walkable land.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "../../tools/MapRules.h"
#include "../../tools/TileLegend.h"
#include "Main.h"
#include "sdl/SdlImage.h"
#include "support/SampleData.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using tiles::Look;

class SampleCoherence : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::loadSampleData());
        for (int k = 0; k < 2; ++k)
            for (const auto& row : Main::masinf[k]) at_[k].push_back({row[0], row[1]});
        plat::sdl::SdlImage codec;
        for (int slot = 0; slot < 3; ++slot) {
            auto b =
                codec.load((test::sampleAssetRoot() / "img" / std::string(Main::FNM_IMGS[slot])).string());
            ASSERT_TRUE(b) << Main::FNM_IMGS[slot];
            sheet_[slot] = *b;
        }
    }
    void TearDown() override { Main::clearData(); }

    std::vector<size_t> storedMaps() const {
        std::vector<size_t> out;
        for (size_t m = 0; m < Main::mapdt.size(); ++m)
            if (Main::mapdt[m]) out.push_back(m);
        return out;
    }
    tiles::MapGrid grid(size_t m) const {
        return tiles::MapGrid::unpack(*Main::mapdt[m], Main::MAP_INF[m][Main::MI_LOOP] != 0);
    }

    // The 16 x 16 picture a value shows when it stands alone among its own kind: the inside cell of
    // an autotile column, the plain or upper tile otherwise.
    struct Cell16 {
        std::array<uint32_t, 256> px{};
        int opaque = 0;
        bool operator==(const Cell16& o) const { return px == o.px; }
    };
    Cell16 cut(int slot, int x0, int y0) const {
        Cell16 c;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                uint32_t p = sheet_[slot].getPixel(x0 + x, y0 + y);
                c.px[size_t(y) * 16 + x] = p;
                c.opaque += (p >> 24) >= 128;
            }
        return c;
    }
    Cell16 cellOf(int layer, int v, int autoCell = 64) const {
        if (layer == 1) return cut(2, 16 * (v % 16), 16 * (v / 16));
        if (tiles::isAutotile(0, v)) return cut(1, 16 * (v % 16) + (v >= 240 ? 256 : 0), autoCell);
        return cut(0, 16 * (v % 16), 16 * (v / 16 - 1));
    }

    tiles::AttrTables at_;
    std::array<plat::Bitmap, 3> sheet_;  // by registry slot: plain, autotiles, upper
};

TEST_F(SampleCoherence, EveryTileOnEveryMapIsDrawnAndDistinctLooksDiffer) {
    ASSERT_FALSE(storedMaps().empty());
    for (size_t m : storedMaps()) {
        tiles::MapGrid g = grid(m);
        std::set<std::pair<int, int>> used;
        for (int layer = 0; layer < 2; ++layer)
            for (int y = 0; y < g.h; ++y)
                for (int x = 0; x < g.w; ++x)
                    if (layer == 0 || g.tile(1, x, y) != 255) used.insert({layer, g.tile(layer, x, y)});
        std::map<std::pair<int, Look>, Cell16> byLook;
        for (auto [layer, v] : used) {
            const tiles::Tile* t = tiles::find(layer, v);
            ASSERT_NE(t, nullptr) << "map " << m << ": tile " << v << " of layer " << layer
                                  << " is in no legend";
            if (layer == 0) {
                // Lower tiles cover their cell; every cell of an autotile column is drawn.
                const std::vector<int> cells =
                    tiles::isAutotile(0, v) ? std::vector<int>{0, 16, 32, 48, 64} : std::vector<int>{64};
                for (int cell : cells)
                    EXPECT_EQ(cellOf(0, v, cell).opaque, 256)
                        << "map " << m << ": tile " << v << " cell " << cell;
            } else {
                EXPECT_GE(cellOf(1, v).opaque, 16) << "map " << m << ": upper tile " << v << " is empty";
            }
            Cell16 c = cellOf(layer, v);
            for (const auto& [key, other] : byLook)
                if (key.first == layer && key.second != t->look) {
                    EXPECT_FALSE(c == other)
                        << "map " << m << ": tile " << v << " (" << t->name << ") is drawn like another look";
                }
            byLook.emplace(std::pair{layer, t->look}, c);
        }
    }
}

TEST_F(SampleCoherence, WorldTilesLookLikeTheirMinimapColour) {
    tiles::MapGrid w = grid(Main::NO_FIELD_ALL);
    std::set<int> used;
    for (int y = 0; y < w.h; ++y)
        for (int x = 0; x < w.w; ++x) used.insert(w.tile(0, x, y));
    auto dominant = [](int r, int g, int b) { return r >= g && r >= b ? 0 : g >= b ? 1 : 2; };
    for (int v : used) {
        int col = tiles::minimapColour(v);
        ASSERT_NE(col, 0) << "world tile " << v << " is black on the minimap";
        Cell16 c = cellOf(0, v);
        long sum[3] = {0, 0, 0};
        for (uint32_t p : c.px)
            for (int k = 0; k < 3; ++k) sum[k] += (p >> (16 - 8 * k)) & 255;
        EXPECT_EQ(dominant(int(sum[0]), int(sum[1]), int(sum[2])),
                  dominant(col >> 16, (col >> 8) & 255, col & 255))
            << "world tile " << v << " (" << tiles::find(0, v)->name
            << ") does not look like its minimap colour";
    }
}

// Whether a look is something a walker cannot pass.
bool blocksByLook(Look l) {
    switch (l) {
        case Look::Sea:
        case Look::River:
        case Look::Pond:
        case Look::Hedge:
        case Look::GreyRock:
        case Look::BrownRock:
        case Look::DungeonCeiling:
        case Look::TowerCeiling:
        case Look::IceRock:
        case Look::BrownWallTop:
        case Look::BrownWallFoot:
        case Look::GreyWallTop:
        case Look::GreyWallFoot:
        case Look::DungeonWallTop:
        case Look::DungeonWallFoot:
        case Look::TowerWallTop:
        case Look::TowerWallFoot:
        case Look::IceWallTop:
        case Look::IceWallFoot:
        case Look::BrickWallTop:
        case Look::BrickWall:
        case Look::WoodWall:
        case Look::WindowWall:
        case Look::Fence:
        case Look::ShopCounter:
        case Look::WorldPeaks:
        case Look::HouseWallLeft:
        case Look::HouseWallRight:
        case Look::HouseWindow:
            return true;
        default:
            return false;
    }
}

TEST_F(SampleCoherence, TileAttributesFollowWhatIsDrawn) {
    for (const tiles::Tile& t : tiles::LEGEND) {
        const auto& row = at_[t.layer][t.value];
        EXPECT_EQ(row[0], t.terrain) << t.name;
        EXPECT_EQ(row[1], t.pass) << t.name;
        if (blocksByLook(t.look)) {
            EXPECT_EQ(row[1], tiles::P_BLOCK) << t.name << " must block";
        }
        if (t.look == Look::RoofLeft || t.look == Look::RoofMiddle || t.look == Look::RoofRight) {
            EXPECT_EQ(row[1], tiles::P_UNDER) << t.name << " is walked behind";
        }
        if (t.look == Look::Sea || t.look == Look::River || t.look == Look::Pond) {
            EXPECT_EQ(row[0], tiles::T_WATER) << t.name;
        }
    }
    // Counters only where a counter is drawn.
    for (int layer = 0; layer < 2; ++layer)
        for (int v = 0; v < 256; ++v)
            if (at_[layer][v][0] == tiles::T_COUNTER) {
                const tiles::Tile* t = tiles::find(layer, v);
                EXPECT_TRUE(t && t->look == Look::ShopCounter) << "tile " << v << " of layer " << layer;
            }
    // The generated caves: rock and both rows of every wall piece block, floors and stairs are open.
    for (const tiles::CaveSet& s : tiles::CAVE_SETS) {
        EXPECT_EQ(at_[0][s.ceil][1], tiles::P_BLOCK) << s.ceil;
        for (int w : s.wall) {
            EXPECT_EQ(at_[0][w][1], tiles::P_BLOCK) << w;
            EXPECT_EQ(at_[0][w + 16][1], tiles::P_BLOCK) << w + 16;
        }
        EXPECT_EQ(at_[0][s.floor][1], tiles::P_OPEN) << s.floor;
        EXPECT_EQ(at_[0][s.floor2][1], tiles::P_OPEN) << s.floor2;
        for (int w : s.worp) EXPECT_EQ(at_[1][w][1], tiles::P_OPEN) << w;
        for (int v : {s.ceil, s.floor, s.floor2}) EXPECT_EQ(cellOf(0, v).opaque, 256) << v;
        for (int w : s.wall) EXPECT_EQ(cellOf(0, w + 16).opaque, 256) << w + 16;
        for (int w : s.worp) EXPECT_GE(cellOf(1, w).opaque, 16) << w;
    }
    EXPECT_EQ(at_[0][49][1], tiles::P_OPEN);
}

TEST_F(SampleCoherence, PlacesTheRulesFixAreWalkableLand) {
    auto land = [&](int m, int x, int y, const std::string& what) {
        ASSERT_TRUE(size_t(m) < Main::mapdt.size() && Main::mapdt[m])
            << what << ": map " << m << " has no tiles";
        tiles::MapGrid g = grid(m);
        EXPECT_TRUE(tiles::walkable(g, at_, x, y)) << what << " (" << x << ", " << y << ") of map " << m;
        EXPECT_NE(at_[0][g.tile(0, x, y)][0], tiles::T_WATER) << what;
    };
    for (const tiles::Place& p : tiles::FIXED_PLACES) land(p.map, p.x, p.y, std::string(p.what));
    EXPECT_TRUE(
        tiles::sailable(grid(0), at_, tiles::SHIP_PLACE.x, tiles::SHIP_PLACE.y, {tiles::SHIP_TERRAIN}));
    // The exits of generated floors that lead to a map put the party on its arrival point.
    int exits = 0;
    for (size_t m = 0; m < Main::MAP_INF.size(); ++m)
        for (int r : Main::MAP_INF[m][Main::MI_RND].ints()) {
            const Row& f = Main::INF_RND[r];
            for (int k : {6, 7})
                if (f[Main::IR_DATA][k] >= 0) {
                    ASSERT_EQ(f[Main::IR_BACK].size(), 2u) << "floor " << r;
                    land(f[Main::IR_DATA][k], f[Main::IR_BACK][0], f[Main::IR_BACK][1],
                         "exit of floor " + std::to_string(r));
                    ++exits;
                }
        }
    EXPECT_GT(exits, 0);
    // Maps the rules name exist and can be entered; the warp points' name maps have tiles.
    ASSERT_GT(Main::MAP_INF.size(), size_t(tiles::LAST_NAMED_MAP));
    for (int m : tiles::NAMED_MAPS)
        EXPECT_TRUE(Main::mapdt[m] || !Main::MAP_INF[m][Main::MI_RND].isNull()) << "map " << m;
    for (int m : tiles::WARP_NAME_MAPS) EXPECT_TRUE(Main::mapdt[m]) << "map " << m;
}

// The world's river is one water body whose shores join along its whole run (runs that touched only
// at corners would each get a shore of their own), with a mouth on the sea at each end.
TEST_F(SampleCoherence, TheWorldsRiverIsOneWaterBodyFromSeaToSea) {
    constexpr int RIVER = 2, SEA = 1;
    const tiles::MapGrid g = grid(0);
    std::vector<std::pair<int, int>> river;
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
            if (g.tile(0, x, y) == RIVER) river.push_back({x, y});
    ASSERT_FALSE(river.empty());
    std::set<std::pair<int, int>> body{river.front()};
    std::vector<std::pair<int, int>> todo{river.front()};
    int westMouth = g.w, eastMouth = -1;
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        for (auto [dx, dy] : {std::pair{0, -1}, {1, 0}, {0, 1}, {-1, 0}}) {
            const int nx = (x + dx + g.w) % g.w, ny = (y + dy + g.h) % g.h;
            if (g.tile(0, nx, ny) == SEA)
                westMouth = std::min(westMouth, x), eastMouth = std::max(eastMouth, x);
            if (g.tile(0, nx, ny) == RIVER && body.insert({nx, ny}).second) todo.push_back({nx, ny});
        }
    }
    EXPECT_EQ(body.size(), river.size()) << "the river falls apart into separate waters";
    EXPECT_GT(eastMouth - westMouth, g.w / 8) << "the river meets the sea at one place only";
}

// The builder refuses sources that break the maps: each fault names what is wrong.
class SampleCoherenceBuilder : public ::testing::Test {
protected:
    void SetUp() override {
        tmp_ = fs::temp_directory_path() / ("orv_coherence_" + std::to_string(::getpid()));
        fs::remove_all(tmp_);
        fs::create_directories(tmp_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(tmp_, ec);
    }
    static std::string readText(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int run(const fs::path& src, std::string& out) { return test::runDataBuilder(src, tmp_ / "out", out); }
    fs::path tmp_;
};

TEST_F(SampleCoherenceBuilder, MapFaultsStopTheBuild) {
    struct Case {
        const char* file;
        std::string from, to;
        const char* expect;
    };
    const Case cases[] = {
        // A wall face drawn with a floor value that the art shows as floor: not a wall any more, and
        // a value outside the legend is refused.
        {"maps/cave.txt", "legend\tm\t19\t255", "legend\tm\t20\t255", "not in the tile legend"},
        // Walls left walkable.
        {"tiles.tsv", "0\t18\t19\t5\t1", "0\t18\t19\t5\t0", "brown cave wall"},
        // A roof made a counter.
        {"tiles.tsv", "1\t233\t233\t0\t0", "1\t233\t233\t0\t0\n1\t17\t17\t254\t1", "(roof)"},
        // The empty upper cell drawn over every character.
        {"tiles.tsv", "1\t255\t255\t0\t0", "1\t255\t255\t0\t2", "empty upper tile 255"},
        // The lake made a tile of its own look, without a minimap colour.
        {"maps/world.txt", "legend\tw\t225\t255", "legend\tw\t242\t255", "has no minimap colour"},
        // The generated caves' rock left walkable.
        {"tiles.tsv", "0\t12\t15\t5\t1", "0\t12\t15\t5\t0", "brown rock"},
        // The new-game warp point in the sea.
        {"maps/world.txt", "legend\t.\t4\t255", "legend\t.\t1\t255", "(29, 28)"},
        // A floor's exit onto a wall.
        {"floors.tsv", "23,20\n", "0,0\n", "arrival point"},
        // The player-made dungeon's exit map missing.
        {"maps.tsv", "67\t0\tgate", "67\t0\t", "map the rules name"},
    };
    for (const auto& c : cases) {
        fs::path src = tmp_ / "src";
        fs::remove_all(src);
        fs::copy(fs::path(ORV_SOURCE_DIR) / "data" / "src", src, fs::copy_options::recursive);
        std::string t = readText(src / c.file);
        size_t at = t.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.file << ": " << c.from;
        t.replace(at, c.from.size(), c.to);
        std::ofstream(src / c.file, std::ios::binary | std::ios::trunc) << t;
        std::string out;
        EXPECT_EQ(run(src, out), 1) << c.file;
        EXPECT_NE(out.find(c.expect), std::string::npos) << c.file << ": " << out;
    }
}

}  // namespace
}  // namespace orv
