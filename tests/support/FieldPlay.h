#pragma once
// Play on the sample game through the real frame from its first frame: the title loads the sample
// game and is walked with the pad's keys into a new game (the sound question, the look and the
// name, a difficulty the player can choose) and the field. The party can be put anywhere before
// play starts.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "AssetRoot.h"
#include "Bitmap.h"
#include "support/FrameDriver.h"
#include "support/TitlePlay.h"

namespace orv::test {

class FieldPlay {
public:
    // The real title is pushed below the field, and receives the field's result.
    explicit FieldPlay(std::map<std::string, std::string> params = {{"trace", "true"}});
    ~FieldPlay();

    // The title walked to its difficulty list: a new game is made and play is not started yet;
    // what is put into the play state now is where the field starts.
    void newGame();
    // Where play starts (map, tile, facing -1 none).
    void placeAt(int map, int x, int y, int muki = -1);
    // Picks the difficulty on the title (a new game first if none is made), waits until the field
    // plays with nothing of the title left, and runs n frames more.
    void start(int frames = 2);
    // As start, for a start the game refuses: waits until it has raised an error, and runs n frames.
    void startToError(int frames = 2);
    int64_t frame(int n = 1) { return fd->frame(n); }
    // Presses logical key k for one frame, then releases it for one.
    void tap(int k);
    FrameDriver& driver() { return *fd; }
    // The pad's keys for the title walk.
    TitleKeys keys();
    const plat::Bitmap& screen();
    // The field's phase (-1 when the field is not on top).
    static int phase();
    // The result the title received from the field (-1 none).
    int titleResult() const;
    bool traced(const std::string& part) const;

    // Walking by keys (directions 0 up, 1 right, 2 down, 3 left). The first direction of the
    // shortest way from the controlled character to (x, y) over tiles it may walk on with nobody on
    // them (the target excepted); -1 when there is none.
    static int firstStep(int x, int y);
    // The same over the tiles passable(x, y, last) lets the walker onto (last: the target itself).
    static int firstStep(int x, int y, const std::function<bool(int x, int y, bool last)>& passable);
    // A direction whose next two tiles from the controlled character are open with nobody on
    // them; -1 when there is none.
    static int freeDir();
    // One step: the key held until the walker leaves its tile or an event starts, then released
    // and the step finished; whether the walker moved.
    bool step(int dir);

private:
    std::unique_ptr<plat::AssetRoot> assets;
    std::unique_ptr<FrameDriver> fd;
    // The test's parameters, put over the parameter file's once the start-up has read it.
    std::map<std::string, std::string> params;
    bool made = false;
};

// Logical keys.
constexpr int KEY_ENTER = 0, KEY_UP = 1, KEY_RIGHT = 2, KEY_DOWN = 3, KEY_LEFT = 4, KEY_SOFT1 = 5,
              KEY_SOFT2 = 6;

}  // namespace orv::test
