// The generated pictures and sounds, read back the way the game's platform reads them.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AssetNames.h"
#include "BuiltinImages.h"

namespace orv::mkart {
namespace {

namespace fs = std::filesystem;

// The asset folder comes in from the build as a macro. TwoRunsWriteIdenticalBytes also compares
// this tree with a fresh run of the generator.
const fs::path ROOT = ORV_ASSET_ROOT;

std::string imgPath(std::string_view name) {
    return (ROOT / DIR_IMG / name).string();
}

// A decoded picture in 32-bit ARGB.
struct Image {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    // Pixels are stored row by row with no gap, so (x, y) sits at y * w + x. Nothing checks the
    // range here: callers must keep x and y inside the picture.
    uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
    // A pixel counts as opaque from half alpha up: 128 passes, 127 does not.
    bool opaqueAt(int x, int y) const { return (at(x, y) >> 24) >= 128; }
    // Counts opaque pixels in the cw x ch cell whose top left corner is (x0, y0). A cell without
    // holes gives cw * ch, for example 16 for a 4 x 4 piece, which is how the tests ask for solid
    // areas.
    int opaqueIn(int x0, int y0, int cw, int ch) const {
        int n = 0;
        for (int y = y0; y < y0 + ch; ++y)
            for (int x = x0; x < x0 + cw; ++x) n += opaqueAt(x, y);
        return n;
    }
};

class Assets : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The dummy driver has to be chosen before
    // SDL_Init reads the variable, so the sound tests need no audio device. The format opened
    // here, 16-bit mono at 22050 Hz, is what EverySoundDecodesAsMp3 uses to turn bytes into
    // seconds.
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // IMG_Init and Mix_Init return a mask of the formats they have ready, so the wanted bit is
        // tested rather than the value as a whole.
        ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0) << IMG_GetError();
        ASSERT_NE(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, 0) << Mix_GetError();
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    // Shuts down in the reverse order of the set-up: the mixer's device goes before the libraries,
    // and SDL itself goes last.
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        IMG_Quit();
        SDL_Quit();
    }

    static Image load(const std::string& path) { return decode(IMG_Load(path.c_str()), path); }
    // A picture built into the program, decoded from its bytes.
    static Image builtin(std::string_view name) {
        std::span<const std::uint8_t> png = builtinPng(name);
        EXPECT_FALSE(png.empty()) << name;
        // The stream reads straight from the built-in bytes without copying them. The 1 passed to
        // IMG_Load_RW makes it close the stream, so nothing is left to free here.
        SDL_RWops* rw = SDL_RWFromConstMem(png.data(), int(png.size()));
        return decode(IMG_Load_RW(rw, 1), std::string(name));
    }
    // Takes ownership of the surface and frees it. A null surface records a failure and gives an
    // empty Image of size 0 x 0, so callers that go on to read pixels should check the size first.
    static Image decode(SDL_Surface* s, const std::string& what) {
        Image img;
        EXPECT_NE(s, nullptr) << what << ": " << IMG_GetError();
        if (!s) return img;
        // Whatever format the file had, one 32-bit ARGB layout puts alpha in the top byte, which
        // the shifts by 24 rely on.
        SDL_Surface* a = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        img.w = a->w, img.h = a->h;
        img.px.resize(size_t(img.w) * img.h);
        // Copied row by row because a surface's pitch may be larger than w * 4; one block copy
        // would then take the padding along and shift each later row.
        for (int y = 0; y < img.h; ++y)
            std::memcpy(&img.px[size_t(y) * img.w], static_cast<uint8_t*>(a->pixels) + y * a->pitch,
                        size_t(img.w) * 4);
        SDL_FreeSurface(a);
        return img;
    }
};

// The logical size each registry slot's layout needs.
const std::map<int, std::pair<int, int>> SLOT_SIZE = {
    {0, {256, 208}},  {1, {496, 80}},   {2, {256, 256}},  {3, {288, 256}},  {5, {288, 256}},
    {6, {288, 256}},  {7, {288, 256}},  {8, {288, 256}},  {10, {288, 256}}, {11, {288, 256}},
    {12, {240, 96}},  {13, {240, 96}},  {14, {240, 48}},  {15, {12, 72}},   {16, {240, 160}},
    {17, {240, 160}}, {18, {240, 96}},  {19, {240, 144}}, {20, {240, 160}}, {21, {240, 160}},
    {22, {240, 96}},  {23, {240, 288}}, {24, {288, 256}}, {25, {240, 160}}, {26, {240, 160}},
    {27, {240, 144}}, {28, {288, 256}}, {29, {48, 48}},   {30, {24, 512}},  {32, {12, 12}},
    {33, {12, 12}},   {34, {12, 12}},   {35, {12, 12}},   {36, {12, 12}},   {37, {12, 12}},
    {38, {16, 16}},   {39, {24, 24}},   {40, {24, 24}},
};

TEST_F(Assets, EveryRegistryPictureDecodesAtItsLayoutSize) {
    int named = 0;
    for (size_t slot = 0; slot < FNM_IMGS.size(); ++slot) {
        // Slots without a name are accepted at these four numbers alone, so a name that goes
        // missing elsewhere is reported instead of being skipped quietly.
        if (FNM_IMGS[slot].empty()) {
            EXPECT_TRUE(slot == 4 || slot == 9 || slot == 31 || slot == 41) << slot;
            continue;
        }
        ++named;
        Image img = load(imgPath(FNM_IMGS[slot]));
        // A named slot that has no entry in SLOT_SIZE makes at() throw, which fails the test: a
        // new picture needs its size added to the table.
        auto want = SLOT_SIZE.at(int(slot));
        EXPECT_EQ(img.w, want.first) << FNM_IMGS[slot];
        EXPECT_EQ(img.h, want.second) << FNM_IMGS[slot];
    }
    EXPECT_EQ(named, 38);
}

TEST_F(Assets, SystemPictureHoldsDigitsCursorAndWindowParts) {
    Image sys = builtin("ImageSys");
    // The size is asserted, not merely expected, because the fixed coordinates below would
    // otherwise read outside the pixel array.
    ASSERT_EQ(sys.w, 132);
    ASSERT_EQ(sys.h, 96);
    for (int d = 0; d < 10; ++d) {
        // Digits are 7 x 11 cells side by side: digit 3 covers x 21 to 27, in rows 12 to 22 for
        // the plain set and 24 to 34 for the damage set.
        EXPECT_GT(sys.opaqueIn(d * 7, 12, 7, 11), 10) << "plain digit " << d;
        EXPECT_GT(sys.opaqueIn(d * 7, 24, 7, 11), 10) << "damage digit " << d;
    }
    for (int k = 0; k < 4; ++k) EXPECT_GT(sys.opaqueIn(84, 24 + 6 * k, 6, 6), 4) << "page cursor " << k;
    // The window background is copied as it stands behind every window: no hole may show through.
    EXPECT_EQ(sys.opaqueIn(120, 0, 12, 84), 12 * 84);
    // Frame pieces: the edges are whole, the corners are whole but for their rounded tip.
    EXPECT_EQ(sys.opaqueIn(124, 84, 4, 4), 16);
    EXPECT_EQ(sys.opaqueIn(124, 92, 4, 4), 16);
    EXPECT_EQ(sys.opaqueIn(120, 88, 4, 4), 16);
    EXPECT_EQ(sys.opaqueIn(128, 88, 4, 4), 16);
    // Each 4 x 4 corner may lack one pixel of its 16.
    for (auto [x, y] : {std::pair{120, 84}, {128, 84}, {120, 92}, {128, 92}})
        EXPECT_GE(sys.opaqueIn(x, y, 4, 4), 15);
    // Damage digits differ from one another.
    std::set<std::vector<uint32_t>> digits;
    // Equal cells collapse into one entry of the set, so ten entries prove that no two digits
    // share a picture.
    for (int d = 0; d < 10; ++d) {
        std::vector<uint32_t> cell;
        for (int y = 24; y < 35; ++y)
            for (int x = d * 7; x < d * 7 + 7; ++x) cell.push_back(sys.at(x, y));
        digits.insert(cell);
    }
    EXPECT_EQ(digits.size(), 10u);
}

TEST_F(Assets, CharacterSheetsHaveEveryWalkFrame) {
    for (int slot : {3, 5, 7, 8, 10, 24, 28, 6}) {
        Image sheet = load(imgPath(FNM_IMGS[size_t(slot)]));
        ASSERT_EQ(sheet.w, 288);
        for (int c = 0; c < 8; ++c) {
            // A sheet holds eight characters in two rows of four, each a block of 72 x 128: three
            // frames of 24 across and four facings of 32 down. Character 5 gives 5 & 3 = 1, so its
            // block starts at (72, 128).
            int bx = (c & 3) * 72, by = c < 4 ? 0 : 128;
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 3; ++col)
                    EXPECT_GT(sheet.opaqueIn(bx + col * 24, by + row * 32, 24, 32), 40)
                        << FNM_IMGS[size_t(slot)] << " character " << c << " cell " << col << "," << row;
            // The four facings are four different pictures.
            std::set<std::vector<uint32_t>> facings;
            for (int row = 0; row < 4; ++row) {
                std::vector<uint32_t> cell;
                // The facings are compared by their middle frame, the column from bx + 24 to bx +
                // 47.
                for (int y = by + row * 32; y < by + row * 32 + 32; ++y)
                    for (int x = bx + 24; x < bx + 48; ++x) cell.push_back(sheet.at(x, y));
                facings.insert(cell);
            }
            EXPECT_EQ(facings.size(), 4u) << FNM_IMGS[size_t(slot)] << " character " << c;
        }
    }
}

TEST_F(Assets, ObjectsShipsAndIconsSitWhereTheGameCutsThem) {
    Image obj = load(imgPath(FNM_IMGS[11]));
    EXPECT_GT(obj.opaqueIn(0, 224, 16, 16), 60) << "treasure box";
    Image animal = load(imgPath(FNM_IMGS[6]));
    // These are the first frames of characters 0, 2 and 3 in the top row: 2 * 72 = 144 and 3 * 72
    // = 216.
    for (int x : {0, 144, 216}) EXPECT_GT(animal.opaqueIn(x, 0, 24, 32), 60) << "ship at " << x;
    Image icons = load(imgPath(FNM_IMGS[15]));
    for (int row = 0; row < 6; ++row) EXPECT_GT(icons.opaqueIn(0, row * 12, 12, 12), 12) << "icon " << row;
    Image sick = load(imgPath(FNM_IMGS[30]));
    // The number of icons follows from the sheet's height: at 512 pixels there are 16, and k + 1
    // is the ailment's number.
    for (int k = 0; k < sick.h / 32; ++k)
        EXPECT_GT(sick.opaqueIn(0, k * 32, 24, 32), 100) << "ailment " << k + 1;
    // The face beside the message window is a framed portrait, not a loose figure.
    Image face = load(imgPath(FNM_IMGS[29]));
    // The outermost ring of the 48 x 48 picture is left out of the count, so its border pixels may
    // be transparent.
    EXPECT_EQ(face.opaqueIn(1, 1, 46, 46), 46 * 46);
    // Backgrounds fill the whole battle field.
    for (int slot : {16, 17, 20, 21, 25, 26}) {
        Image bg = load(imgPath(FNM_IMGS[size_t(slot)]));
        EXPECT_EQ(bg.opaqueIn(0, 0, bg.w, bg.h), bg.w * bg.h) << FNM_IMGS[size_t(slot)];
    }
}

TEST_F(Assets, EffectSheetsHaveTheirCells) {
    // Cells of 48 x 48, five to a row; the numbers each sheet must fill.
    const std::map<int, int> cells = {{12, 10}, {13, 10}, {14, 5},  {18, 10},
                                      {19, 15}, {22, 10}, {23, 29}, {27, 15}};
    for (auto [slot, n] : cells) {
        Image sheet = load(imgPath(FNM_IMGS[size_t(slot)]));
        for (int c = 0; c < n; ++c) {
            if (slot == 23 && c == 9) continue;  // the cursor has four frames
            // Any alpha above zero counts here, unlike opaqueIn, so a faint effect frame still
            // passes. Cell 7 lies in row 1, column 2, and so starts at (96, 48).
            int visible = 0;
            for (int y = (c / 5) * 48; y < (c / 5) * 48 + 48; ++y)
                for (int x = (c % 5) * 48; x < (c % 5) * 48 + 48; ++x) visible += (sheet.at(x, y) >> 24) > 0;
            EXPECT_GT(visible, 10) << FNM_IMGS[size_t(slot)] << " cell " << c;
        }
    }
}

TEST_F(Assets, MonstersAreSymmetricDistinctAndFitTheirHalfOfTheField) {
    std::set<std::vector<uint32_t>> seen;
    int count = 0;
    for (size_t g = 0; g < FNM_ENES.size(); ++g) {
        if (FNM_ENES[g].empty()) {
            // Index 160 is the one place in the table where an empty name is accepted.
            EXPECT_EQ(g, 160u);
            continue;
        }
        ++count;
        Image m = load(imgPath(FNM_ENES[g]));
        ASSERT_GT(m.w, 0) << FNM_ENES[g];
        EXPECT_LE(m.w, 120) << FNM_ENES[g];
        EXPECT_LE(m.h, 100) << FNM_ENES[g];
        // More than an eighth of the picture must be opaque: for 120 x 100 that is over 1500
        // pixels.
        EXPECT_GT(m.opaqueIn(0, 0, m.w, m.h), m.w * m.h / 8) << FNM_ENES[g];
        bool mirrored = true;
        // Each pixel in the left half must equal its mirror image in colour and alpha. With an odd
        // width the middle column has no partner and is not compared: for w = 5, columns 0 and 1
        // are held against 4 and 3. The flag in the loop condition stops after the first row that
        // differs.
        for (int y = 0; y < m.h && mirrored; ++y)
            for (int x = 0; x < m.w / 2; ++x)
                if (m.at(x, y) != m.at(m.w - 1 - x, y)) mirrored = false;
        EXPECT_TRUE(mirrored) << FNM_ENES[g];
        EXPECT_TRUE(seen.insert(m.px).second) << FNM_ENES[g] << " repeats another monster";
    }
    EXPECT_EQ(count, 160);
}

TEST_F(Assets, BuiltInPicturesAreInTheProgramAndNotFiles) {
    Image logo = builtin("ImageLogo");
    EXPECT_EQ(logo.w, 192);
    EXPECT_EQ(logo.h, 96);
    std::map<std::string, std::vector<uint32_t>> lettering;
    for (auto lang : LOGO_LANGS) {
        const std::string name = "ImageLogo_" + std::string(lang);
        Image l = builtin(name);
        EXPECT_EQ(l.w, logo.w) << lang;
        EXPECT_EQ(l.h, logo.h) << lang;
        lettering[std::string(lang)] = l.px;
    }
    // An unknown or empty name must give empty bytes. This asks builtinPng directly because the
    // builtin helper would count an empty result as a failure.
    EXPECT_TRUE(builtinPng("ImageLogo_fr").empty());
    EXPECT_TRUE(builtinPng("").empty());
    // The languages that write the name in their own script carry it below the Latin name.
    EXPECT_NE(lettering["ja"], lettering["en"]);
    EXPECT_NE(lettering["zh"], lettering["en"]);
    EXPECT_NE(lettering["zht"], lettering["zh"]);
}

TEST_F(Assets, ContactSheetsExist) {
    // A sheet that is absent or cannot be decoded comes back with width 0.
    EXPECT_GT(load((ROOT / "contact_monsters.png").string()).w, 0);
    EXPECT_GT(load((ROOT / "contact_sheets.png").string()).w, 0);
}

TEST_F(Assets, EverySoundDecodesAsMp3) {
    int effects = 0, tracks = 0;
    for (size_t i = 0; i < SOUND_FILE.size(); ++i) {
        // Unnamed entries are passed over; the totals at the end catch a sound that has dropped
        // out of the table.
        if (SOUND_FILE[i].empty()) continue;
        const std::string path = (ROOT / DIR_SOUND / (std::string(SOUND_FILE[i]) + ".mp3")).string();
        // Indexes below BGM_NO are effects, decoded whole into a chunk; the rest are music tracks,
        // opened through the music interface.
        if (int(i) < BGM_NO) {
            Mix_Chunk* c = Mix_LoadWAV(path.c_str());
            ASSERT_NE(c, nullptr) << path << ": " << Mix_GetError();
            // alen counts bytes of decoded sound in the format the device was opened with. At two
            // bytes a sample, 44100 bytes make one second, so the upper limit of 2.5 seconds is
            // 110250 bytes.
            double seconds = c->alen / 2.0 / 22050.0;
            EXPECT_GT(seconds, 0.03) << path;
            EXPECT_LT(seconds, 2.5) << path;
            Mix_FreeChunk(c);
            ++effects;
        } else {
            Mix_Music* m = Mix_LoadMUS(path.c_str());
            ASSERT_NE(m, nullptr) << path << ": " << Mix_GetError();
            EXPECT_EQ(Mix_GetMusicType(m), MUS_MP3) << path;
            // The duration is negative when it cannot be found, which the lower limit then
            // reports.
            double seconds = Mix_MusicDuration(m);
            EXPECT_GE(seconds, 20.0) << path;
            EXPECT_LE(seconds, 60.0) << path;
            Mix_FreeMusic(m);
            ++tracks;
        }
    }
    EXPECT_EQ(effects, 25);
    EXPECT_EQ(tracks, 6);
}

// Running the generator itself -------------------------------------------------------------------

struct TempDir {
    fs::path path;
    // The tag and the process id keep folders apart between tests and between test programs
    // running at once. Leftovers under the same name are removed first, so a test starts with an
    // empty folder.
    explicit TempDir(const std::string& tag)
        : path(fs::temp_directory_path() / ("mkart_" + tag + "_" + std::to_string(getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() {
        // With an error code, remove_all reports a failed clean-up there instead of throwing a
        // filesystem error out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Runs the generator through the shell and returns its exit code, or -1 if the shell did not exit
// normally. Both output streams go to the log. The paths stand in single quotes, so spaces are
// fine but a path must not contain a single quote itself.
int runMkart(const fs::path& out, const fs::path& log) {
    std::string cmd =
        std::string("'") + ORV_MKART_EXE + "' '" + out.string() + "' >'" + log.string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so a search for a
// message in an absent log fails as it should.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Maps each file's path relative to the root to its contents, so trees in different places can be
// compared. Files whose own name starts with a dot are left out.
std::map<std::string, std::string> filesUnder(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().filename().string()[0] != '.')
            files[fs::relative(e.path(), root).string()] = slurp(e.path());
    return files;
}

TEST(Mkart, TwoRunsWriteIdenticalBytes) {
    TempDir a("a"), b("b");
    // The log lies beside the output folder, not in it, so it does not enter the comparison.
    ASSERT_EQ(runMkart(a.path / "out", a.path / "log"), 0) << slurp(a.path / "log");
    ASSERT_EQ(runMkart(b.path / "out", b.path / "log"), 0) << slurp(b.path / "log");
    auto fa = filesUnder(a.path / "out"), fb = filesUnder(b.path / "out");
    EXPECT_GT(fa.size(), 230u);
    // With equal counts, finding each name of one run in the other is enough: neither can hold an
    // extra file.
    ASSERT_EQ(fa.size(), fb.size());
    for (const auto& [name, bytes] : fa) EXPECT_TRUE(fb.count(name) && fb[name] == bytes) << name;
    // The build's own copy came from the same generator.
    auto built = filesUnder(ROOT);
    // This goes one way only: the build's folder may hold further files without failing the test.
    for (const auto& [name, bytes] : fa) EXPECT_TRUE(built.count(name) && built[name] == bytes) << name;
}

TEST(Mkart, UnwritableFolderFailsWithAMessageAndLeavesNoPartFiles) {
    TempDir t("bad");
    // The output folder would have to be made inside a plain file.
    std::ofstream(t.path / "file") << "x";
    EXPECT_EQ(runMkart(t.path / "file" / "out", t.path / "log"), 1);
    EXPECT_NE(slurp(t.path / "log").find("mkart: cannot write"), std::string::npos) << slurp(t.path / "log");

    // A sub-folder that cannot be made stops the run part-way: what was written is whole.
    fs::create_directories(t.path / "out" / "img");
    std::ofstream(t.path / "out" / "img" / "btlbg") << "x";
    EXPECT_EQ(runMkart(t.path / "out", t.path / "log"), 1);
    const std::string log = slurp(t.path / "log");
    EXPECT_NE(log.find("btlbg"), std::string::npos) << log;
    int written = 0;
    for (const auto& e : fs::recursive_directory_iterator(t.path / "out")) {
        // A .part file left after the failed run would be an unfinished write.
        EXPECT_NE(e.path().extension(), ".part") << e.path();
        if (e.path().extension() == ".png") {
            ++written;
            // Decoding is the proof that a picture was written to its end. These tests do not use
            // the Assets fixture, so IMG_Load sets up PNG support on demand.
            SDL_Surface* s = IMG_Load(e.path().c_str());
            EXPECT_NE(s, nullptr) << e.path();
            if (s) SDL_FreeSurface(s);
        }
    }
    // Without at least one picture the checks in the loop would have proved nothing.
    EXPECT_GT(written, 0);
}

TEST(Mkart, UsageWithoutAFolder) {
    TempDir t("usage");
    // The command is built by hand because runMkart always passes a folder. Exit code 2 sets wrong
    // usage apart from the 1 of a failed write.
    std::string cmd = std::string("'") + ORV_MKART_EXE + "' >'" + (t.path / "log").string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 2);
    EXPECT_NE(slurp(t.path / "log").find("usage: mkart"), std::string::npos);
}

}  // namespace
}  // namespace orv::mkart
