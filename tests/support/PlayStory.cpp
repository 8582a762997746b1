/*
 * Plays the story through a PlayThrough in four segments, checking the game's state after the
 * steps. Helpers report by string: empty means success, other text is the error, and the macros
 * pass the first error up to playSegment()'s caller. Each segment after the first continues from
 * the save its predecessor made in Brookvale, which segmentFolder() copies into the new folder, so
 * the segments must run in order. Boss fights sit in loops that rest and try again after a defeat.
 */
#include "support/PlayStory.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "Bamen.h"
#include "Main.h"
#include "Pal.h"
#include "scene/SceneMain.h"

namespace orv::test {
namespace {

// The places of the story on the maps, from their event files.
struct Place {
    // Holds no map number: the coordinates mean something only on the map the party stands on, so
    // Main::nowMap has to be right before a walk.
    int x, y;
};
// The mine's maps are numbered without a gap from 17 to 21; the way down relies on it by computing
// MINE1 + level.
constexpr int WORLD = 0, TOWN = 1, HOLLOW = 2, TOWER = 3, SHRINE = 4, HOME = 5, MINE1 = 17, MINE5 = 21;
constexpr Place BROOKVALE_GATE{30, 32}, HOLLOW_MOUTH{11, 11}, HOME_PATH{16, 13}, TOWN_GATE{11, 16},
    HOLLOW_FOOT{7, 23}, TOWER_DOOR{34, 9}, MINE_MOUTH{75, 22}, SHRINE_MOUTH{22, 96};
constexpr Place STALL{11, 10}, ELDER{10, 5}, INN{8, 4}, JOURNAL{10, 4}, SPRING{2, 6}, GOLEM{19, 6},
    SAILOR{10, 15};
constexpr Place HARPY{5, 6}, KEEPER{8, 6}, TOWER_FOOT{2, 23};
constexpr Place MINE_DOWN[4]{{15, 19}, {21, 19}, {17, 19}, {11, 19}}, MINE_UP{2, 6}, GHOUL{5, 18};
constexpr Place BOULDER{9, 16}, HYDRA{9, 7};
constexpr int BOAT = 0, GULL = 3, COMPASS = 59, STAR_SHARD = 30, STICK = 10;
constexpr int FLG_GOAL = 120, FLG_COMPASS = 121, FLG_HARPY = 122, FLG_GULL = 123, FLG_GHOUL = 124,
              FLG_GATE = 125, FLG_HYDRA = 126, FLG_BOAT = 104, FLG_TOLL = 131;
// A lost boss is tried again after a rest, this many times at most.
constexpr int RETRIES = 3;

// Evaluates its argument once and returns any error text from the calling function. The do-while
// makes it a single statement, so it can follow an unbraced if.
#define TRY(x)                          \
    do {                                \
        const std::string err_ = (x);   \
        if (!err_.empty()) return err_; \
    } while (false)
// The message carries the function and the condition as written, for example "not so at hollow:
// Main::nowMap == HOME".
#define NEED(c)                                                          \
    do {                                                                 \
        if (!(c)) return std::string("not so at ") + __func__ + ": " #c; \
    } while (false)

// Inside a boss's tries: a step that a defeat cut short (the party woke on the shore) starts the
// next try.
#define TRY_OR_RETRY(x)                 \
    {                                   \
        const int lost_ = p.lost;       \
        const std::string err_ = (x);   \
        if (p.lost > lost_) continue;   \
        if (!err_.empty()) return err_; \
    }

std::string walkTo(PlayThrough& p, Place at) {
    return p.walkTo(at.x, at.y);
}
std::string talkTo(PlayThrough& p, Place at) {
    return p.talkTo(at.x, at.y);
}

// Into Brookvale (from the world), a night at the inn, and out on the world again.
std::string restInBrookvale(PlayThrough& p) {
    if (Main::nowMap == WORLD) TRY(walkTo(p, BROOKVALE_GATE));
    NEED(Main::nowMap == TOWN);
    TRY(p.rest(INN.x, INN.y));
    NEED(PlayThrough::health() > 0.99);
    TRY(walkTo(p, TOWN_GATE));
    NEED(Main::nowMap == WORLD);
    return "";
}

// Out of Brookvale onto the great gull, wherever it waits on the world.
std::string onTheGull(PlayThrough& p) {
    if (Main::nowMap == TOWN) TRY(walkTo(p, TOWN_GATE));
    NEED(Main::nowMap == WORLD);
    NEED(Main::shipMaps[GULL] == WORLD);
    // The position is read at the moment of boarding, since the gull waits wherever it was last
    // left.
    return p.board(Main::shipXs[GULL], Main::shipYs[GULL]);
}

// Wherever the party is on the world (a defeat wakes it on the shore by the cottage), rested in
// Brookvale and out on the gull.
std::string restedOnTheGull(PlayThrough& p) {
    // Outside the town the gull is the way back to it. The rest then ends on the world, so the
    // gull is boarded a second time below.
    if (Main::nowMap != TOWN) {
        TRY(onTheGull(p));
        TRY(walkTo(p, BROOKVALE_GATE));
    }
    TRY(restInBrookvale(p));
    return onTheGull(p);
}

// The journal keeper's save in Brookvale.
std::string saveInBrookvale(PlayThrough& p) {
    NEED(Main::nowMap == TOWN);
    TRY(p.rest(INN.x, INN.y));
    TRY(p.save(JOURNAL.x, JOURNAL.y));
    NEED(Main::existSave && Main::posSave == 0);
    p.mark("saved");
    return "";
}

// Meets the battles round the cottage until the lead has the level lv, resting when worn.
std::string trainTo(PlayThrough& p, int lv) {
    // At most 60 rounds, so a lead that gains too little fails the check below instead of looping
    // on. The rest leaves the party on the world, where the wander rectangle lies.
    for (int i = 0; i < 60 && PlayThrough::levels()[0] < lv; ++i) {
        if (PlayThrough::health() < 0.5) TRY(restInBrookvale(p));
        TRY(p.wander(
            33, 28, 33, 33, [&] { return PlayThrough::health() < 0.5 || PlayThrough::levels()[0] >= lv; },
            10));
    }
    NEED(PlayThrough::levels()[0] >= lv);
    return "";
}

// The companions wearing item no.
int wearing(int no) {
    int n = 0;
    for (int pal : Main::palSort)
        if (pal >= 0 && Main::isPal(pal) && Main::getPal(pal)->getItem(Main::getEquipAt(no)) == no) ++n;
    return n;
}

// Oak sticks from the Brookvale stall for up to two companions without one, as far as the gold goes.
std::string sticksFromTheStall(PlayThrough& p) {
    if (Main::nowMap == WORLD) TRY(walkTo(p, BROOKVALE_GATE));
    NEED(Main::nowMap == TOWN);
    const int gold = Main::getGold(), price = Main::getBuyPrice(STICK), before = wearing(STICK);
    int members = 0;
    for (int pal : Main::palSort) members += pal >= 0 && Main::isPal(pal);
    // With 70 gold, a price of 50 and three companions of whom one has a stick, this is min(2, 1,
    // 2) = 1, and 20 gold must be left afterwards.
    const int n = std::min({2, gold / price, members - before});
    if (n > 0) {
        TRY(p.buy(STALL.x, STALL.y, {{STICK, n}}));
        NEED(Main::getGold() == gold - n * price);
        // Buying alone is not enough: the new sticks must also be worn, as wearing() looks at
        // equipped items only.
        NEED(wearing(STICK) == before + n);
        p.mark("bought");
    }
    return restInBrookvale(p);
}

std::string hollow(PlayThrough& p) {
    TRY(p.newGame());
    NEED(Main::nowMap == HOME);
    p.mark("new_game");
    TRY(talkTo(p, ELDER));
    NEED(Main::getFlg(FLG_GOAL));
    p.mark("goal");
    TRY(walkTo(p, HOME_PATH));
    NEED(Main::nowMap == WORLD);
    p.mark("world");
    // at(0) throws if curveLevels() found no row and returned an empty list, so a missing target
    // level cannot pass unnoticed.
    TRY(trainTo(p, curveLevels(p.answers.difficulty, 1).at(0)));
    p.mark("trained");
    TRY(sticksFromTheStall(p));
    // The first try plus RETRIES more, four in all. The flag ends the loop on a win, and the check
    // after it catches the case where the tries ran out.
    for (int tries = 0; tries <= RETRIES && !Main::getFlg(FLG_COMPASS); ++tries) {
        if (tries > 0) TRY(restInBrookvale(p));
        // The macro is a bare block without a do-while, so that its continue reaches this tries
        // loop; a do-while would swallow it.
        TRY_OR_RETRY(walkTo(p, HOLLOW_MOUTH))
        NEED(Main::nowMap == HOLLOW);
        p.mark("hollow");
        // The hermit's spring before the golem.
        TRY_OR_RETRY(talkTo(p, SPRING))
        if (Main::nowMap != HOLLOW) continue;
        TRY_OR_RETRY(talkTo(p, GOLEM))
    }
    NEED(Main::getFlg(FLG_COMPASS) && Main::getItem(COMPASS) == 1);
    p.mark("golem");
    TRY(walkTo(p, HOLLOW_FOOT));
    TRY(walkTo(p, BROOKVALE_GATE));
    return saveInBrookvale(p);
}

std::string tower(PlayThrough& p) {
    TRY(p.continueGame());
    NEED(Main::nowMap == TOWN && Main::getFlg(FLG_COMPASS));
    p.mark("continued");
    TRY(talkTo(p, SAILOR));
    NEED(Main::getFlg(FLG_BOAT));
    p.mark("boat_lent");
    for (int tries = 0; tries <= RETRIES && !Main::getFlg(FLG_HARPY); ++tries) {
        // After a defeat the party is outside the town and has to walk back; on the first try the
        // save has already put it there.
        if (Main::nowMap != TOWN) TRY_OR_RETRY(walkTo(p, BROOKVALE_GATE))
        TRY(restInBrookvale(p));
        TRY_OR_RETRY(p.board(Main::shipXs[BOAT], Main::shipYs[BOAT]))
        p.mark("aboard");
        TRY_OR_RETRY(walkTo(p, TOWER_DOOR))
        NEED(Main::nowMap == TOWER);
        p.mark("lighthouse");
        TRY_OR_RETRY(talkTo(p, HARPY))
    }
    NEED(Main::getFlg(FLG_HARPY));
    p.mark("harpy");
    TRY(talkTo(p, KEEPER));
    NEED(Main::getFlg(FLG_GULL));
    p.mark("gull_lent");
    TRY(walkTo(p, TOWER_FOOT));
    NEED(Main::nowMap == WORLD);
    TRY(onTheGull(p));
    TRY(walkTo(p, BROOKVALE_GATE));
    return saveInBrookvale(p);
}

std::string mine(PlayThrough& p) {
    TRY(p.continueGame());
    NEED(Main::getFlg(FLG_GULL));
    p.mark("continued");
    for (int tries = 0; tries <= RETRIES && !Main::getFlg(FLG_GHOUL); ++tries) {
        TRY(restedOnTheGull(p));
        TRY_OR_RETRY(walkTo(p, MINE_MOUTH))
        NEED(Main::nowMap == MINE1 && Main::getFlg(FLG_TOLL));
        p.mark("mine");
        // Here the macro's continue goes to this inner loop, not to the tries. After a defeat the
        // party is no longer on a mine map, so the level condition fails, and the check for MINE5
        // below starts the next try.
        for (int level = 0; level < 4 && Main::nowMap == MINE1 + level; ++level)
            TRY_OR_RETRY(walkTo(p, MINE_DOWN[level]))
        if (Main::nowMap != MINE5) continue;
        p.mark("mine_deep");
        TRY_OR_RETRY(talkTo(p, GHOUL))
    }
    NEED(Main::getFlg(FLG_GHOUL) && Main::getItem(STAR_SHARD) == 1);
    p.mark("ghoul");
    // From MINE5 the walks lead 21, 20, 19, 18, 17 and then out, five in all, which is just what
    // the limit allows. MINE_UP serves on every level.
    for (int i = 0; i < 5 && Main::nowMap >= MINE1 && Main::nowMap <= MINE5; ++i) TRY(walkTo(p, MINE_UP));
    NEED(Main::nowMap == WORLD);
    TRY(onTheGull(p));
    TRY(walkTo(p, BROOKVALE_GATE));
    return saveInBrookvale(p);
}

std::string shrine(PlayThrough& p) {
    TRY(p.continueGame());
    NEED(Main::getItem(STAR_SHARD) == 1);
    p.mark("continued");
    for (int tries = 0; tries <= RETRIES && !Main::getFlg(FLG_HYDRA); ++tries) {
        TRY(restedOnTheGull(p));
        TRY_OR_RETRY(walkTo(p, SHRINE_MOUTH))
        NEED(Main::nowMap == SHRINE);
        p.mark("shrine");
        // A gate opened in an earlier try stays recorded in its flag, so a later try goes straight
        // to the hydra.
        if (!Main::getFlg(FLG_GATE)) {
            TRY_OR_RETRY(talkTo(p, BOULDER))
            NEED(Main::getFlg(FLG_GATE));
            p.mark("gate_open");
        }
        // The hydra beaten, the ending runs to the end screen and the walk does not come back.
        TRY_OR_RETRY(talkTo(p, HYDRA))
    }
    NEED(Main::getFlg(FLG_HYDRA));
    NEED(!p.read.empty() && p.read.back() == "Thank you for playing. The End.");
    auto endScreen = [] { return Bamen::getSuuNow() == 1 && Main::snMain->getPhase() == 622; };
    NEED(p.until(
        [&] {
            if (endScreen()) return true;
            // Enter is tapped only while the game is paused; otherwise the frames just run on
            // towards the end screen.
            if (Bamen::isPause()) p.tap(plat::key::ENTER);
            return false;
        },
        3000));
    p.mark("the_end");
    // Restart: the title's menu again, with the save to continue.
    p.tap(plat::key::ENTER);
    NEED(p.until(
        [&] {
            if (Bamen::getSuuNow() != 1 || !Bamen::isPause()) return false;
            if (Main::snMain->getPhase() == 78) p.tap(plat::key::ENTER);  // the start screen
            return Main::snMain->getPhase() == 132;
        },
        3000));
    p.mark("title");
    return "";
}

}  // namespace

// The order matters: segmentFolder() takes the entry before a segment as the one whose save it
// continues.
const std::vector<std::string>& storySegments() {
    static const std::vector<std::string> names{"Hollow", "Tower", "Mine", "Shrine"};
    return names;
}

std::filesystem::path segmentFolder(const std::filesystem::path& root, const std::string& segment) {
    const auto& names = storySegments();
    const auto at = std::find(names.begin(), names.end(), segment);
    const auto dir = root / segment;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(root);
    // The first segment and unknown names get an empty folder. Others get a copy, so Mine starts
    // from root/Tower, which must exist by then or the copy throws.
    if (at == names.begin() || at == names.end())
        std::filesystem::create_directories(dir);
    else
        std::filesystem::copy(root / *(at - 1), dir, std::filesystem::copy_options::recursive);
    return dir;
}

std::string playSegment(PlayThrough& p, const std::string& segment) {
    p.tag = segment;
    if (segment == "Hollow") return hollow(p);
    if (segment == "Tower") return tower(p);
    if (segment == "Mine") return mine(p);
    if (segment == "Shrine") return shrine(p);
    return "no segment " + segment;
}

std::vector<int> curveLevels(int difficulty, int stage) {
    std::ifstream in(std::string(ORV_SOURCE_DIR) + "/data/src/curve.tsv");
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line.rfind("NO", 0) == 0) continue;
        std::vector<std::string> cols;
        std::stringstream ss(line);
        for (std::string c; std::getline(ss, c, '\t');) cols.push_back(c);
        // n++ is reached only for rows of the wanted difficulty, so stage counts from 0 among
        // those alone. For stage 1 the first such row compares 0 and is skipped, and the second
        // compares 1 and is used.
        if (cols.size() < 6 || std::stoi(cols[1]) != difficulty || n++ != stage) continue;
        std::vector<int> lvs;
        std::stringstream ls(cols[5]);
        for (std::string c; std::getline(ls, c, ',');) lvs.push_back(std::stoi(c));
        return lvs;
    }
    // Reached when the file cannot be opened or has too few rows for this difficulty.
    return {};
}

}  // namespace orv::test
