#pragma once
// Play on the sample game through the real frame, started as the title starts it: the sample data,
// the pictures and the English strings loaded, a new game made, the field pushed. The party can be
// put anywhere before play starts.
#include <map>
#include <memory>
#include <string>

#include "AssetRoot.h"
#include "Bitmap.h"
#include "support/FrameDriver.h"

namespace orv::test {

class FieldPlay {
public:
    // The scene stack holds a title stand-in below the field, which receives the field's result.
    explicit FieldPlay(std::map<std::string, std::string> params = {{"trace", "true"}});
    ~FieldPlay();

    // A new game; play is not started yet.
    void newGame();
    // Where play starts (map, tile, facing -1 none).
    void placeAt(int map, int x, int y, int muki = -1);
    // Pushes the field as the title does and runs n frames.
    void start(int frames = 2);
    // Before start: the field is made known to the battle as the title makes it, so that a battle
    // hands it its result (a game over warps, a won battle may ask to save); off, the field sees
    // no battle results.
    void takeBattleResults() { battleResults = true; }
    int64_t frame(int n = 1) { return fd->frame(n); }
    // Presses logical key k for one frame, then releases it for one.
    void tap(int k);
    FrameDriver& driver() { return *fd; }
    const plat::Bitmap& screen();
    // The field's phase (-1 when the field is not on top).
    static int phase();
    // The result the title stand-in received from the field (-1 none).
    int titleResult() const;
    bool traced(const std::string& part) const;

    // Walking by keys (directions 0 up, 1 right, 2 down, 3 left). The first direction of the
    // shortest way from the controlled character to (x, y) over tiles it may walk on with nobody on
    // them (the target excepted); -1 when there is none.
    static int firstStep(int x, int y);
    // A direction whose next two tiles from the controlled character are open with nobody on
    // them; -1 when there is none.
    static int freeDir();
    // One step: the key held until the walker leaves its tile or an event starts, then released
    // and the step finished; whether the walker moved.
    bool step(int dir);

private:
    std::unique_ptr<plat::AssetRoot> assets;
    std::unique_ptr<FrameDriver> fd;
    struct Title;
    std::unique_ptr<Title> title;
    bool battleResults = false;
};

// Logical keys.
constexpr int KEY_ENTER = 0, KEY_UP = 1, KEY_RIGHT = 2, KEY_DOWN = 3, KEY_LEFT = 4, KEY_SOFT1 = 5,
              KEY_SOFT2 = 6;

}  // namespace orv::test
