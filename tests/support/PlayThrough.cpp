/*
 * Drives the whole game by key presses and frames, reading the game's own state to choose the next
 * key. The walking methods ask for a way over the map, take its first step, settle whatever that
 * step set off, and then ask again. Settling is the centre: it loops over battles, menus and texts
 * until the field walks, and a caller may hand it a handler that answers a screen first. Most
 * methods return "" for success or a description of what went wrong. The game's state is global,
 * so a pointer to the controlled character holds only until the next frame and is read afresh.
 */
#include "support/PlayThrough.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <set>
#include <sstream>

#include "Bamen.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Map.h"
#include "Pal.h"
#include "Softkey.h"
#include "headless/HeadlessLoop.h"
#include "layer/LayerMsg.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneMain.h"
#include "scene/SceneShop.h"
#include "scene/SceneThread.h"
#include "scene/ThreadBtl.h"
#include "scene/ThreadEquip.h"
#include "scene/ThreadName.h"
#include "support/Steps.h"
#include "support/TextBox.h"
#include "support/TextSupport.h"
#include "task/TaskChar.h"
#include "task/TaskMenuNormal.h"
#include "task/TaskMsg.h"

namespace orv::test {
namespace {

// Indexed by the direction numbers route() returns, so the order must stay that of Game::DIR: up,
// right, down, left.
constexpr int KEY_OF_DIR[4]{plat::key::UP, plat::key::RIGHT, plat::key::DOWN, plat::key::LEFT};

// Being the topmost scene is not enough: the field must also be in phase 105, since it passes
// through other phases while it is on top.
bool fieldOnTop() {
    SceneField* f = SceneField::get();
    return f && Bamen::getNowScene() == f && f->getPhase() == 105;
}

// Null when there is no battle scene or its thread is of another type. The shared pointer lets
// fight() read the result after the scene itself has gone.
std::shared_ptr<ThreadBtl> battle() {
    return SceneEvent::snBtl ? std::dynamic_pointer_cast<ThreadBtl>(SceneEvent::snBtl->thread) : nullptr;
}

// The text a message window waits on, "" when none.
std::string waitingText() {
    // A window whose cursor is not shown gives "", so a text is only taken once the game waits on
    // it.
    return SceneEvent::taskMsg && SceneEvent::taskMsg->isCursorShown() && SceneEvent::sprMsg
               ? SceneEvent::sprMsg->getMsg()
               : std::string();
}

// Describes the state for error messages. It copes with no controlled character and no field
// (phase -1), as it is called when things have gone wrong.
std::string where() {
    TaskChar* c = SceneField::chrControl;
    std::ostringstream s;
    s << "map " << Main::nowMap;
    if (c) s << " (" << c->getMapX() << ", " << c->getMapY() << ")";
    s << ", scenes";
    for (int i = 0; i < Bamen::getSuuNow(); ++i) {
        Bamen* b = Bamen::getScene(i);
        s << ' ' << b->className() << ':' << b->getPhase();
        if (auto* t = dynamic_cast<SceneThread*>(b); t && t->thread)
            s << '(' << t->thread->className() << ')';
    }
    s << ", field phase " << (SceneField::get() ? SceneField::get()->getPhase() : -1)
      << (Main::isEvent() ? ", in an event" : "") << (Bamen::isPause() ? ", paused" : "")
      << (Game::isInput ? ", a text box" : "") << ", soft keys " << Game::softLabels[0].value_or("-") << "/"
      << Game::softLabels[1].value_or("-") << (Main::msgErr.empty() ? "" : ", error " + Main::msgErr);
    return s.str();
}

// The rows of the name entry's setup menu waiting for a key (the look, the name, and "decide" on
// the title), 0 when it is not shown.
int naming() {
    auto* s = dynamic_cast<SceneThread*>(Bamen::getNowScene());
    auto* n = s ? dynamic_cast<ThreadName*>(s->thread.get()) : nullptr;
    // With a confirm menu open, or another first soft key, the setup menu is not the one taking
    // keys; 0 then leaves the screen to the plain Enter in settle().
    if (!n || !n->getMenu() || SceneThread::getMenuConfirm() ||
        Game::softLabels[0] != Game::getString("modoru"))
        return 0;
    const int rows = n->getMenu()->getSuuItem();
    // The count tells the two uses apart for settle(): 3 rows with "decide", 2 without it. Any
    // other count is not this menu.
    return rows == 2 || rows == 3 ? rows : 0;
}

}  // namespace

PlayThrough::PlayThrough(const std::filesystem::path& dir, TitleAnswers a, uint32_t seed)
    : DiskApp(dir), answers(a) {
    // Seeded before the first frame is played here, so the random stream starts from a known
    // point.
    Game::MersenneTwisterInitialize(seed);
}

bool PlayThrough::until(const std::function<bool()>& pred, int frames) {
    return untilBy([this] { tick(); }, pred, frames);
}

// Press and release each get a frame of their own, so a tap costs two frames wherever a loop
// counts passes.
void PlayThrough::tap(int code) {
    run.loop().key(code, true);
    tick();
    run.loop().key(code, false);
    tick();
}

// Each stage runs only if the one before returned "", so the error handed back is that of the
// first stage to fail.
std::string PlayThrough::newGame() {
    std::string err = titleToDifficulty(run, answers);
    if (err.empty()) err = difficultyToField(run, answers);
    if (err.empty()) err = titleLeftovers();
    if (err.empty()) ticks(30);
    return err;
}

std::string PlayThrough::continueGame() {
    run.toIdle();
    // Asked before any key is pressed, so a folder without a save is reported at once and not as a
    // time-out further on.
    if (title().isFirst()) return "a first start: no save in the folder";
    tap(plat::key::ENTER);  // the start screen
    if (!until([] { return title().getPhase() == 132 && Bamen::isPause(); }, 600))
        return "the title menu did not come";
    tick();
    // The menu opens on continue; then the slot list and whatever the title shows on the way.
    tap(plat::key::ENTER);
    if (!until(
            [this] {
                // This condition also presses keys. The field is tested first, so that no Enter
                // reaches it once it walks.
                if (fieldOnTop()) return true;
                if (Bamen::isPause()) tap(plat::key::ENTER);
                return false;
            },
            3000))
        return "the continue did not reach the field: title phase " + std::to_string(title().getPhase());
    // The save brings its own difficulty. It must agree with the answers, because mark() names its
    // pictures by answers.difficulty.
    if (Main::easyHard != answers.difficulty)
        return "the save's difficulty is " + std::to_string(Main::easyHard);
    ticks(30);
    return titleLeftovers();
}

// True also promises that a controlled character exists; callers use SceneField::chrControl
// without a null check right after it.
bool PlayThrough::walking() {
    return fieldOnTop() && !Main::isEvent() && SceneField::chrControl;
}

// False while another screen lies over the battle, even though the battle goes on beneath; fight()
// then returns and may be entered again for the same battle.
bool PlayThrough::inBattle() {
    return SceneEvent::snBtl && Bamen::getNowScene() == SceneEvent::snBtl.get() && battle();
}

std::vector<int> PlayThrough::levels() {
    std::vector<int> out;
    // Negative entries of palSort are skipped before isPal() sees them.
    for (int no : Main::palSort)
        if (no >= 0 && Main::isPal(no)) out.push_back(Main::getPal(no)->getLv());
    return out;
}

// A breadth-first search from the character's tile. Ways are tried in order of length, so the
// first tile from which a step reaches the target gives a shortest one, as a list of directions.
std::vector<int> PlayThrough::route(int tx, int ty, bool beside) {
    Map* m = SceneField::getMap();
    TaskChar* c = SceneField::chrControl;
    if (!m || !c) return {};
    const int w = m->getWidth(), h = m->getHeight();
    const bool loop = m->isLoop();
    // Changes its arguments. On a looping map they come round to the other side: with w = 20, x =
    // -1 gives -1 % 20 = -1, then 19. Adding w is needed because % keeps the minus sign. On other
    // maps it only says whether the tile exists.
    auto wrap = [&](int& x, int& y) {
        if (!loop) return x >= 0 && y >= 0 && x < w && y < h;
        x = (x % w + w) % w;
        y = (y % h + h) % h;
        return true;
    };
    const bool ship = c->isShip(), bird = ship && c->isBird();
    const int row = c->getNo() - Main::BASE_NO_SHIP;
    // The ship's row in INF_SHIP gives the tiles it may cross; a number outside the table falls
    // back to the map's general list.
    const std::span<const int> tips = ship && row >= 0 && row < static_cast<int>(Main::INF_SHIP.size())
                                          ? Main::INF_SHIP[static_cast<size_t>(row)].tipList()
                                          : std::span<const int>(Map::KEIRO_SHIP_TIPS);
    // An occupied tile is closed to every kind of mover. After that bird, ship and walker each
    // have their own test of the ground.
    auto open = [&](int x, int y) {
        if (m->ariAny(c, x, y)) return false;
        if (bird) return m->isTooreruGeoUnder(x, y, tips);
        if (ship) return m->isTooreruGeo(x, y, tips);
        return m->isTooreru(x, y);
    };
    auto ix = [w](int x, int y) { return static_cast<size_t>(y * w + x); };
    // Aboard, the way ends on land from which the target can be walked to: a boat lands by the step
    // onto it, a bird flies over it and is landed there.
    const std::vector<bool> shore = ship ? PlayThrough::shore(tx, ty) : std::vector<bool>{};
    // Whether a step from (x, y) in direction d reaches the target: onto it, or towards whoever
    // stands on it, over counters.
    auto reaches = [&](int x, int y, int d) {
        int nx = x + Game::DIR[static_cast<size_t>(d)][0], ny = y + Game::DIR[static_cast<size_t>(d)][1];
        if (!wrap(nx, ny)) return false;
        // Aboard, any free tile of the shore will do as a landing except the target itself, so the
        // last stretch is left to be walked.
        if (ship && !beside) return shore[ix(nx, ny)] && !(nx == tx && ny == ty) && !m->ariAny(c, nx, ny);
        if (nx == tx && ny == ty) return true;
        if (!beside) return false;
        // Looks across at most four counter tiles in a straight line. From (5, 8) stepping right,
        // with a counter on (6, 8) and the target on (7, 8), the first pass moves on to (7, 8) and
        // finds it.
        for (int i = 0; i < 4 && m->isCounter(nx, ny); ++i) {
            nx += Game::DIR[static_cast<size_t>(d)][0];
            ny += Game::DIR[static_cast<size_t>(d)][1];
            if (!wrap(nx, ny)) return false;
            if (nx == tx && ny == ty) return true;
        }
        return false;
    };
    // How each tile was entered: -2 not yet seen, -1 the start, 0 to 3 the direction of the step
    // onto it.
    std::vector<int> from(static_cast<size_t>(w * h), -2);
    int sx = c->getMapX(), sy = c->getMapY();
    if (!wrap(sx, sy)) return {};
    std::deque<std::pair<int, int>> q{{sx, sy}};
    from[ix(sx, sy)] = -1;
    while (!q.empty()) {
        const auto [x, y] = q.front();
        q.pop_front();
        // The target is tested before the search spreads and does not go through open(): somebody
        // standing on it would close it, and that is just who a talk is meant for.
        for (int d = 0; d < 4; ++d) {
            if (!reaches(x, y, d)) continue;
            // The way back to the start, then the last step.
            std::vector<int> way{d};
            // Undoes each step by the direction stored for its tile until the start's -1. The wrap
            // is needed here too, or a way across the edge of a looping map would lead off it.
            for (int cx = x, cy = y; from[ix(cx, cy)] >= 0;) {
                const int b = from[ix(cx, cy)];
                way.insert(way.begin(), b);
                cx -= Game::DIR[static_cast<size_t>(b)][0];
                cy -= Game::DIR[static_cast<size_t>(b)][1];
                wrap(cx, cy);
            }
            return way;
        }
        for (int d = 0; d < 4; ++d) {
            int nx = x + Game::DIR[static_cast<size_t>(d)][0], ny = y + Game::DIR[static_cast<size_t>(d)][1];
            // Tiles are marked when queued, so each is queued once at most and the search ends on
            // a looping map as well.
            if (!wrap(nx, ny) || from[ix(nx, ny)] != -2 || !open(nx, ny)) continue;
            from[ix(nx, ny)] = d;
            q.push_back({nx, ny});
        }
    }
    return {};
}

// Floods outwards from the target over ground that can be walked. The target is marked without a
// test, and people are not looked at; route() checks for them on the landing tile. A map must be
// shown.
std::vector<bool> PlayThrough::shore(int tx, int ty) {
    Map* m = SceneField::getMap();
    const int w = m->getWidth(), h = m->getHeight();
    std::vector<bool> out(static_cast<size_t>(w * h), false);
    auto wrap = [&](int& x, int& y) {
        if (!m->isLoop()) return x >= 0 && y >= 0 && x < w && y < h;
        x = (x % w + w) % w;
        y = (y % h + h) % h;
        return true;
    };
    if (!wrap(tx, ty)) return out;
    std::deque<std::pair<int, int>> q{{tx, ty}};
    out[static_cast<size_t>(ty * w + tx)] = true;
    while (!q.empty()) {
        const auto [x, y] = q.front();
        q.pop_front();
        for (int d = 0; d < 4; ++d) {
            int nx = x + Game::DIR[static_cast<size_t>(d)][0], ny = y + Game::DIR[static_cast<size_t>(d)][1];
            if (!wrap(nx, ny) || out[static_cast<size_t>(ny * w + nx)] || !m->isTooreru(nx, ny)) continue;
            out[static_cast<size_t>(ny * w + nx)] = true;
            q.push_back({nx, ny});
        }
    }
    return out;
}

std::string PlayThrough::stepDir(int dir) {
    TaskChar* c = SceneField::chrControl;
    if (!c || dir < 0 || dir > 3) return "no walker";
    const int x = c->getMapX(), y = c->getMapY();
    // A changed character counts as moved, as boarding and landing can swap it. That comparison
    // comes first, so only the current pointer is read.
    auto moved = [&] {
        TaskChar* now = SceneField::chrControl;
        return now != c || !now || now->getMapX() != x || now->getMapY() != y;
    };
    run.loop().key(KEY_OF_DIR[dir], true);
    // A blocked step gives up after 40 frames and is no error: the callers see the walker still in
    // place and work out a new way.
    for (int i = 0; i < 40 && !moved() && walking(); ++i) tick();
    run.loop().key(KEY_OF_DIR[dir], false);
    // Lets the walker finish sliding onto the tile. The character is read again each time because
    // it may have changed since the key went down.
    for (int i = 0; i < 40 && walking() && SceneField::chrControl->isMoving(); ++i) tick();
    tick();
    return settle();
}

// The way is worked out again after every step and only its first direction used, since people
// move and a battle or event may come between two steps.
std::string PlayThrough::walkTo(int x, int y) {
    const int map = Main::nowMap;
    for (int tries = 0; tries < 2000; ++tries) {
        if (!walking()) {
            const std::string err = settle();
            if (!err.empty()) return err;
        }
        // Checked after settling, as that may play an event that changes the map. A caller that
        // cares where it ended up has to look at Main::nowMap.
        if (Main::nowMap != map) return "";
        TaskChar* c = SceneField::chrControl;
        if (c->getMapX() == x && c->getMapY() == y) return "";
        // The shore is only worked out for a bird. Its entry for the tile beneath, y * width + x,
        // tells whether landing here leaves a walk to the target.
        if (c->isShip() && c->isBird() &&
            shore(x,
                  y)[static_cast<size_t>(c->getMapY() * SceneField::getMap()->getWidth() + c->getMapX())]) {
            // Over the land the target is on: down with Enter.
            tap(plat::key::ENTER);
            const std::string err = settle();
            if (!err.empty()) return err;
            continue;
        }
        const std::vector<int> way = route(x, y, false);
        if (way.empty()) {
            // Someone in the way: let them walk on.
            ticks(10);
            // Every fiftieth try looks once more after the wait. Blocked from the start, tries 0
            // to 49 wait 10 frames each, so it gives up after 500 frames.
            if (tries % 50 == 49 && route(x, y, false).empty())
                return "no way to (" + std::to_string(x) + ", " + std::to_string(y) + ") from " + where();
            continue;
        }
        const std::string err = stepDir(way[0]);
        if (!err.empty()) return err;
    }
    return "the walk to (" + std::to_string(x) + ", " + std::to_string(y) + ") did not end: " + where();
}

std::string PlayThrough::board(int x, int y) {
    for (int tries = 0; tries < 400; ++tries) {
        if (!walking()) {
            const std::string err = settle();
            if (!err.empty()) return err;
        }
        TaskChar* c = SceneField::chrControl;
        // The only way to succeed: whether the step or the Enter of the last pass worked shows in
        // the character now controlled.
        if (c->isShip()) return "";
        if (c->getMapX() == x && c->getMapY() == y) {
            // On a bird's tile: Enter boards it.
            tap(plat::key::ENTER);
            continue;
        }
        // A boat lies on the water: the step onto it boards it.
        const std::vector<int> way = route(x, y, true);
        if (way.empty()) {
            ticks(10);
            continue;
        }
        const std::string err = stepDir(way[0]);
        if (!err.empty()) return err;
    }
    return "not aboard at " + where();
}

// The handler is passed on only for the talk itself; whatever stops the walk there gets the
// default answers.
std::string PlayThrough::talkTo(int x, int y, const std::function<bool()>& handler) {
    const int map = Main::nowMap;
    for (int tries = 0; tries < 2000; ++tries) {
        if (!walking()) {
            const std::string err = settle();
            if (!err.empty()) return err;
        }
        // Unlike in walkTo(), another map is a failure here, because the person sought is on the
        // map the walk began on.
        if (Main::nowMap != map) return "left map " + std::to_string(map) + " before the talk";
        const std::vector<int> way = route(x, y, true);
        if (way.empty()) {
            ticks(10);
            if (tries % 50 == 49 && route(x, y, true).empty())
                return "nobody to talk to at (" + std::to_string(x) + ", " + std::to_string(y) + ") from " +
                       where();
            continue;
        }
        if (way.size() > 1) {
            const std::string err = stepDir(way[0]);
            if (!err.empty()) return err;
            continue;
        }
        // The last step speaks: the bump starts the event.
        TaskChar* c = SceneField::chrControl;
        run.loop().key(KEY_OF_DIR[way[0]], true);
        for (int i = 0; i < 40 && walking() && c == SceneField::chrControl; ++i) tick();
        run.loop().key(KEY_OF_DIR[way[0]], false);
        tick();
        // Still walking means the bump started nothing, for instance because the person moved off;
        // the next pass finds a new way to the same tile.
        if (walking()) continue;
        return settle(handler);
    }
    return "the talk at (" + std::to_string(x) + ", " + std::to_string(y) + ") did not start: " + where();
}

// Must be entered with inBattle() true, as settle() does, so that t is not null. Holding t keeps
// the battle's thread alive until its result has been read.
void PlayThrough::fight() {
    std::shared_ptr<ThreadBtl> t = battle();
    const std::string autoKey = Game::getString("auto");
    for (int i = 0; i < 40000 && inBattle() && battle() == t; ++i) {
        if (!Bamen::isPause()) {
            // The auto key is pressed only when the game waits and its label is on show; any other
            // wait is a text or prompt that Enter moves on.
            tick();
        } else if (Game::softLabels[0] == autoKey && Softkey::getSuu() > 0) {
            tap(plat::key::F1);
        } else {
            const std::string s = waitingText();
            if (!s.empty() && (read.empty() || read.back() != s)) read.push_back(s);
            tap(plat::key::ENTER);
        }
    }
    // A screen over the battle (a level-up) hands back to it: each battle counts once, when it ends.
    if (t->btlResult < 0 || counted.lock() == t) return;
    counted = t;
    // Results other than 0 and 1 mark the battle as counted but enter neither tally.
    if (t->btlResult == 0) ++won;
    if (t->btlResult == 1) ++lost;
    // With ORV_PLAY_DEBUG set, a line per battle on the error stream.
    if (std::getenv("ORV_PLAY_DEBUG")) {
        std::string lv;
        for (int l : levels()) lv += " " + std::to_string(l);
        std::fprintf(stderr, "battle %d at %s: result %d, levels%s\n", won + lost, where().c_str(),
                     t->btlResult, lv.c_str());
    }
}

// Each pass deals with one thing and then looks again, so the order of the tests decides who gets
// the key. The limit counts passes, not frames: one pass may hold a whole battle.
std::string PlayThrough::settle(const std::function<bool()>& handler, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (!Main::msgErr.empty()) return "the game raised an error: " + Main::msgErr;
        if (walking()) {
            // A moment more: an event the last step set off starts on the next frame.
            tick();
            if (walking()) return "";
            continue;
        }
        if (inBattle()) {
            fight();
            continue;
        }
        // The play has ended (the ending's end screen): only the title is left.
        if (Bamen::getSuuNow() == 1) return "";
        if (!Bamen::isPause()) {
            tick();
            continue;
        }
        // Asked before the default answers. After true the pass starts over, since the key it
        // pressed may have changed the scene.
        if (handler && handler()) continue;
        if (const int rows = naming()) {
            // The look and the name as they stand: "decide" on the title, back out in play.
            if (rows == 3) {
                tap(plat::key::DOWN);
                tap(plat::key::DOWN);
                tap(plat::key::ENTER);
            } else {
                tap(plat::key::F1);
            }
            continue;
        }
        const std::string s = waitingText();
        // A text that stays up over several passes is recorded once; two equal texts in a row
        // therefore leave one entry.
        if (!s.empty() && (read.empty() || read.back() != s)) read.push_back(s);
        tap(plat::key::ENTER);
    }
    writePng(Main::game->getGrp()->getBitmapData(), "playthrough_stuck.png");
    return "did not settle: " + where() + " [" + waitingText() + "]";
}

std::string PlayThrough::buy(int x, int y, const std::vector<std::pair<int, int>>& goods) {
    // The next entry of goods to ask for. It moves on as soon as a row is chosen, so the count
    // menu and the equip screen find the item in hand at next - 1.
    size_t next = 0;
    bool chosen = false;
    int worn = 0;
    // Moves the cursor of m to row r with the keys.
    auto cursorTo = [this](TaskMenuNormal* m, int r) {
        for (int i = 0; i < 100 && m->getPos() != r; ++i)
            tap(m->getPos() < r ? plat::key::DOWN : plat::key::UP);
    };
    // Called at each wait of the talk. It looks from the innermost screen outwards (equip, count,
    // list, choice), so a menu still alive beneath another does not take its key.
    std::string err = talkTo(x, y, [&] {
        SceneShop* shop = SceneEvent::snShop.get();
        if (!shop) return false;
        if (SceneThread* sub = shop->getSub(); sub && Bamen::getNowScene() == sub) {
            // The equip screen after a weapon: on the companions it lists, in turn, as many as bought.
            auto* eq = dynamic_cast<ThreadEquip*>(sub->thread.get());
            if (!eq || !eq->getMenu()) return false;
            const int n = next > 0 ? goods[next - 1].second : 0;
            // With two bought and three companions listed, rows 0 and 1 get Enter; then worn is 2
            // and F1 leaves the screen.
            if (worn < n && worn < eq->getMenu()->getSuuItem()) {
                cursorTo(eq->getMenu(), worn++);
                tap(plat::key::ENTER);
            } else {
                tap(plat::key::F1);
            }
            return true;
        }
        if (Bamen::getNowScene() != shop) return false;
        if (TaskMenuNormal* suu = shop->getMenuSuu(); suu && suu->isAlive()) {
            // Row 0 stands for one piece, so a count of 3 goes to row 2.
            cursorTo(suu, goods[next - 1].second - 1);
            tap(plat::key::ENTER);
            return true;
        }
        if (TaskMenuNormal* list = shop->getMenuItem(); list && list->isAlive()) {
            int row = -1;
            // The test of next guards goods[next] once everything has been asked for.
            for (int i = 0; next < goods.size() && i < list->getSuuItem(); ++i)
                if (list->getItemPos(i)->getCd() == goods[next].first) row = i;
            if (row < 0) {
                next = goods.size();
                tap(plat::key::F1);
                return true;
            }
            cursorTo(list, row);
            ++next;
            worn = 0;
            tap(plat::key::ENTER);
            return true;
        }
        if (TaskMenuNormal* choice = shop->getMenuChoice(); choice && choice->isAlive()) {
            // The first time Enter takes the top choice and opens the list; when the choice comes
            // back after the buying, F1 leaves the shop.
            tap(chosen ? plat::key::F1 : plat::key::ENTER);
            chosen = true;
            return true;
        }
        // Anything else, such as the shopkeeper's words, is left to the Enter in settle().
        return false;
    });
    if (err.empty() && next < goods.size()) err = "the shop did not sell all that was asked";
    return err;
}

// No handler is needed: settle() answers each question with Enter on the choice the cursor stands
// on.
std::string PlayThrough::rest(int x, int y) {
    return talkTo(x, y);
}

std::string PlayThrough::save(int x, int y) {
    return talkTo(x, y);
}

// Taken over the whole party, not per head: 50 of 100 and 10 of 100 give 0.3. With nobody in it
// the answer is 0, which avoids dividing by zero.
double PlayThrough::health() {
    int hp = 0, most = 0;
    for (int no : Main::palSort)
        if (no >= 0 && Main::isPal(no)) {
            hp += Main::getPal(no)->getHp();
            most += Main::getPal(no)->getSts(Main::STS_MHP);
        }
    return most > 0 ? static_cast<double>(hp) / most : 0;
}

// Checks enough before each lap and at each end, not between tiles. Running out of laps also gives
// "", so the caller must test its own condition afterwards.
std::string PlayThrough::wander(int ax, int ay, int bx, int by, const std::function<bool()>& enough,
                                int laps) {
    const int map = Main::nowMap;
    for (int i = 0; i < laps && !enough(); ++i) {
        for (auto [x, y] : {std::pair{ax, ay}, {bx, by}}) {
            const std::string err = walkTo(x, y);
            if (!err.empty()) return err;
            if (Main::nowMap != map || enough()) return "";
        }
    }
    return "";
}

Milestone PlayThrough::mark(const std::string& name) {
    // Filled by position, so the order must follow the fields of Milestone; colours keeps its 0
    // until the screen has been sampled.
    Milestone m{name, run.frameNo(), won, lost, levels()};
    const plat::Bitmap& scr = Main::game->getGrp()->getBitmapData();
    std::set<uint32_t> seen;
    // Every second pixel each way, a quarter of the screen, is enough to tell a drawn scene from a
    // nearly blank one by its number of colours.
    for (int y = 0; y < scr.height(); y += 2)
        for (int x = 0; x < scr.width(); x += 2) seen.insert(scr.getPixel(x, y));
    m.colours = static_cast<int>(seen.size());
    milestones.push_back(m);
    std::printf("[milestone] %s\n", toString(m).c_str());
    // Flushed so that the line is out even if the run breaks off later.
    std::fflush(stdout);
    writePng(scr, "playthrough_" + std::to_string(answers.difficulty) + "_" + tag + "_" + name + ".png");
    return m;
}

// Only works out the path and creates nothing. Difficulty 2 and segment "mine" end in 2/mine, so
// plays at different difficulties keep their saves apart.
std::filesystem::path playFolder(int difficulty, const std::string& segment) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "orvel-playthrough";
#ifdef ORV_BINARY_DIR
    dir = std::filesystem::path(ORV_BINARY_DIR) / "playthrough";
#endif
    return dir / std::to_string(difficulty) / segment;
}

// Gives a line like "mine: frame 900, battles won 3, lost 0, levels 4 4"; the colours are left
// out.
std::string toString(const Milestone& m) {
    std::ostringstream s;
    s << m.name << ": frame " << m.frame << ", battles won " << m.won << ", lost " << m.lost << ", levels";
    for (int l : m.levels) s << ' ' << l;
    return s.str();
}

}  // namespace orv::test
