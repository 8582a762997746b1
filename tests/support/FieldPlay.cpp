/*
 * Plays the sample game by pressing keys and running frames, and reads the game's static state to
 * see where it has got to. The order is newGame(), then any placeAt(), then start() or
 * startToError(), which make the new game themselves if it was left out. After that firstStep() or
 * freeDir() chooses a direction from the live map and step() walks it, one tile a call, so a
 * longer way is asked for again after each step. A start that goes wrong throws with the reason.
 */
#include "support/FieldPlay.h"

#include <deque>
#include <stdexcept>
#include <vector>

#include "Bamen.h"
#include "Container.h"
#include "Env.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Map.h"
#include "scene/SceneField.h"
#include "scene/SceneMain.h"
#include "support/SampleData.h"
#include "support/TextBox.h"
#include "support/TextSupport.h"
#include "task/TaskChar.h"

namespace orv::test {

FieldPlay::FieldPlay(std::map<std::string, std::string> ps) : params(std::move(ps)) {
    // The title's loader reads the sample game's folder, the string table included.
    assets = std::make_unique<plat::AssetRoot>(sampleAssetRoot());
    plat::env().assets = assets.get();
    // A static pointer, so a table from an earlier run could still be set here.
    Game::xmlStrings = nullptr;
    // emplace keeps a "dirImg" the caller has passed.
    params.emplace("dirImg", "img/");
    // Before the registry is built, as in the app: it decodes the built-in system picture, and
    // without it every window would paint nothing and the screen under it would keep old pixels.
    if (!installText()) throw std::runtime_error("no text and picture services");
    fd = std::make_unique<FrameDriver>(params, "en", true);
}

FieldPlay::~FieldPlay() {
    // The game is taken down first, while the assets are still in the environment. The pointer
    // there is cleared only if it is still this object's, so one set by somebody else stays.
    fd.reset();
    Main::clearData();
    if (plat::env().assets == assets.get()) plat::env().assets = nullptr;
}

TitleKeys FieldPlay::keys() {
    // The function holds `this`, so the returned keys must not outlive the FieldPlay. Each press
    // runs two frames, one with the key down and one with it up.
    return {fd->loop(), [this](int code) {
                switch (code) {
                    case plat::key::ENTER:
                        return tap(KEY_ENTER);
                    case plat::key::UP:
                        return tap(KEY_UP);
                    case plat::key::RIGHT:
                        return tap(KEY_RIGHT);
                    case plat::key::DOWN:
                        return tap(KEY_DOWN);
                    case plat::key::LEFT:
                        return tap(KEY_LEFT);
                    case plat::key::F1:
                        return tap(KEY_SOFT1);
                    case plat::key::F2:
                        return tap(KEY_SOFT2);
                    default:
                        throw std::invalid_argument("no pad key for " + std::to_string(code));
                }
            }};
}

void FieldPlay::newGame() {
    if (!runUntil(fd->loop(), startUpEnded, 3000)) throw std::runtime_error("the start-up did not end");
    // Assigned, not emplaced, so that the test's values win over those already in the table.
    for (const auto& [k, v] : params) Game::PARAMS[k] = v;
    const std::string err = titleToDifficulty(keys(), TitleAnswers{});
    if (!err.empty()) throw std::runtime_error(err);
    // Set last: if the walk throws, a later start() does not take the game for made.
    made = true;
}

void FieldPlay::placeAt(int map, int x, int y, int muki) {
    Main::nowMap = map;
    Main::nowPosX = x;
    Main::nowPosY = y;
    Main::mukiControl = muki;
}

void FieldPlay::start(int frames) {
    if (!made) newGame();
    const std::string err = difficultyToField(keys(), TitleAnswers{});
    if (!err.empty()) throw std::runtime_error(err);
    const std::string left = titleLeftovers();
    if (!left.empty()) throw std::runtime_error("the title left " + left);
    fd->frame(frames);
}

void FieldPlay::startToError(int frames) {
    if (!made) newGame();
    const std::string err = difficultyToField(keys(), TitleAnswers{});
    // rfind from position 0 tests for a prefix. An empty answer, meaning that the field started
    // normally, fails the test too and throws.
    if (err.rfind(ERROR_RAISED, 0) != 0) throw std::runtime_error("no error raised: " + err);
    fd->frame(frames);
}

void FieldPlay::tap(int k) {
    fd->tap(k);
}

const plat::Bitmap& FieldPlay::screen() {
    return fd->game().getGrp()->getBitmapData();
}

int FieldPlay::phase() {
    SceneField* f = SceneField::get();
    return f && Bamen::getNowScene() == f ? f->getPhase() : -1;
}

int FieldPlay::titleResult() const {
    return Main::snMain ? Main::snMain->getResult() : -1;
}

bool FieldPlay::traced(const std::string& part) const {
    for (const auto& t : fd->host().traces)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

int FieldPlay::firstStep(int tx, int ty) {
    Map* m = SceneField::getMap();
    TaskChar* c = SceneField::chrControl;
    if (!m || !c) return -1;
    // The target has to be walkable but may be occupied, so a walker can be led up to a person.
    // Tiles on the way must be free of others.
    return firstStep(
        tx, ty, [&](int x, int y, bool last) { return m->isTooreru(x, y) && (last || !m->ariAny(c, x, y)); });
}

int FieldPlay::firstStep(int tx, int ty, const std::function<bool(int x, int y, bool last)>& passable) {
    Map* m = SceneField::getMap();
    TaskChar* c = SceneField::chrControl;
    if (!m || !c) return -1;
    const int w = m->getWidth(), h = m->getHeight();
    // For each tile, the direction it was entered by; -2 is not reached yet and -1 the start. The
    // search is breadth-first, so the first arrival at a tile is by a shortest way.
    std::vector<int> from(static_cast<size_t>(w * h), -2);
    const int sx = c->getMapX(), sy = c->getMapY();
    if (sx < 0 || sy < 0 || sx >= w || sy >= h) return -1;
    auto ix = [w](int x, int y) { return static_cast<size_t>(y * w + x); };
    std::deque<std::pair<int, int>> open{{sx, sy}};
    from[ix(sx, sy)] = -1;
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop_front();
        if (x == tx && y == ty) {
            // Back to the tile after the start.
            for (int cx = x, cy = y;;) {
                // Follows the entry directions backwards until the tile before is the start. From
                // (2,3) to (4,3), with 1 as right, (4,3) leads back to (3,3), whose predecessor is
                // the start, so 1 is returned.
                const int d = from[ix(cx, cy)];
                const int px = cx - Game::DIR[static_cast<size_t>(d)][0];
                const int py = cy - Game::DIR[static_cast<size_t>(d)][1];
                if (px == sx && py == sy) return d;
                cx = px;
                cy = py;
            }
        }
        for (int d = 0; d < 4; ++d) {
            const int nx = x + Game::DIR[static_cast<size_t>(d)][0];
            const int ny = y + Game::DIR[static_cast<size_t>(d)][1];
            // The bounds are tested before the index is used, and before passable() is asked, so a
            // caller's function only sees tiles on the map.
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || from[ix(nx, ny)] != -2) continue;
            if (!passable(nx, ny, nx == tx && ny == ty)) continue;
            // Marked when queued, not when taken out, so no tile is queued twice.
            from[ix(nx, ny)] = d;
            open.push_back({nx, ny});
        }
    }
    return -1;
}

int FieldPlay::freeDir() {
    Map* m = SceneField::getMap();
    TaskChar* c = SceneField::chrControl;
    if (!m || !c) return -1;
    for (int d = 0; d < 4; ++d) {
        bool ok = true;
        for (int k = 1; k <= 2; ++k) {
            const int x = c->getMapX() + Game::DIR[static_cast<size_t>(d)][0] * k;
            const int y = c->getMapY() + Game::DIR[static_cast<size_t>(d)][1] * k;
            // Nothing here keeps x and y on the map: next to an edge, isTooreru is asked about
            // tiles outside it. ariAny is asked only about tiles that can be walked on.
            ok &= m->isTooreru(x, y) && !m->ariAny(c, x, y);
        }
        if (ok) return d;
    }
    return -1;
}

bool FieldPlay::step(int dir) {
    // Indexed by direction, in the order of Game::DIR: up, right, down, left.
    static constexpr int KEYS[4]{KEY_UP, KEY_RIGHT, KEY_DOWN, KEY_LEFT};
    TaskChar* c = SceneField::chrControl;
    if (!c || dir < 0 || dir > 3) return false;
    const int x = c->getMapX(), y = c->getMapY();
    auto moved = [&] {
        TaskChar* now = SceneField::chrControl;
        // A different controlled character counts as a move, and so does none at all. That
        // comparison comes first, so a null `now` is never followed.
        return now != c || now->getMapX() != x || now->getMapY() != y;
    };
    fd->key(KEYS[dir], true);
    // The limit of 40 frames ends the wait when the way is blocked and neither a move nor an event
    // comes.
    for (int i = 0; i < 40 && !moved() && !Main::isEvent(); ++i) fd->frame();
    // Released before the step is played out, so that the held key does not start another one. The
    // character is read afresh in the wait below because the step may have replaced it.
    fd->key(KEYS[dir], false);
    for (int i = 0; i < 40 && SceneField::chrControl && SceneField::chrControl->isMoving(); ++i) fd->frame();
    return moved();
}

}  // namespace orv::test
