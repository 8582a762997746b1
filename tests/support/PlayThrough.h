#pragma once
// The sample game played as a player plays it: the whole app from its first frame on a store folder
// of its own, on the virtual clock, by keys alone. Routes are worked out over the map on screen
// (its walkable tiles, the people on it, the ship's waters); whatever stops the walk on the way (an
// encounter, a text, a question) is dealt with as a player would: battles by the auto soft key,
// texts read with Enter, questions answered with their first choice.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/DiskApp.h"
#include "support/TitleWalk.h"

namespace plat::co {
class Thread;
}

namespace orv::test {

// What the play has come to at a milestone: frames played, battles won and lost so far, and the
// party's levels in its order.
struct Milestone {
    std::string name;
    int64_t frame = 0;
    int won = 0, lost = 0;
    std::vector<int> levels;
    // The colours on the screen at it.
    int colours = 0;
};

class PlayThrough : public DiskApp {
public:
    // A fresh folder's stores, or a folder holding an earlier play's save; the game's random stream
    // starts from seed.
    PlayThrough(const std::filesystem::path& dir, TitleAnswers answers, uint32_t seed = 64);

    // One frame, without the pause for a network reply (nothing here waits on the network).
    void tick() { run.to(run.frameNo() + 1); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tick();
    }
    bool until(const std::function<bool()>& pred, int frames = 3000) override;
    // One press of a key code: down for a frame, up for a frame.
    void tap(int code);

    // The title walked from the first frame into a new game on the field; "" then, else what went
    // wrong.
    std::string newGame();
    // The title's continue from the save in the folder, into the field.
    std::string continueGame();

    // Walking by the shortest way (directions 0 up, 1 right, 2 down, 3 left) from the controlled
    // character over the tiles it may enter on the map shown; to the tile itself, or (beside) to a
    // tile from which a step towards it speaks to whoever stands there, over counters too. Empty
    // when there is none or the walker is there.
    static std::vector<int> route(int x, int y, bool beside);
    // Walks there, dealing with whatever stops the walk; "" once there (or once an event the walk
    // set off has taken the party elsewhere, when arriving starts one), else what went wrong.
    std::string walkTo(int x, int y);
    // Walks beside whoever stands on (x, y) and steps towards them: the talk, and all it leads to,
    // until the field walks again.
    std::string talkTo(int x, int y, const std::function<bool()>& handler = {});
    // Boards the ship on (x, y): a boat by stepping towards it, a bird by walking onto it and Enter.
    std::string board(int x, int y);
    // The land tiles from which (x, y) can be walked to, by tile (y * width + x) of the map shown.
    static std::vector<bool> shore(int x, int y);
    // Holds a direction until the walker leaves its tile or an event starts; then settles.
    std::string stepDir(int dir);

    // Deals with everything until the field walks again: battles, texts, questions, and the screens
    // a handler answers. A handler gets the frame when the scene waits for a key and returns
    // whether it pressed one; the default answers are Enter.
    std::string settle(const std::function<bool()>& handler = {}, int frames = 60000);
    // Buys from the shop spoken to on (x, y) each (item, count) of goods, puts a bought weapon on
    // as many of the companions the shop offers it to as were bought, and leaves the shop.
    std::string buy(int x, int y, const std::vector<std::pair<int, int>>& goods);
    // Stays the night at the inn spoken to on (x, y).
    std::string rest(int x, int y);
    // Saves in the first slot at the save point on (x, y).
    std::string save(int x, int y);

    // Walks from (ax, ay) to (bx, by) and back, laps times at most, until enough holds or the map
    // changes (a defeat wakes the party elsewhere): what a player does to meet battles.
    std::string wander(int ax, int ay, int bx, int by, const std::function<bool()>& enough, int laps = 100);
    // The party's hit points over their most.
    static double health();
    // Whether the field walks: its phase on top, no event.
    static bool walking();
    static bool inBattle();
    // The party's levels in battle order.
    static std::vector<int> levels();
    // Records a milestone and writes the screen as a PNG in the test output folder.
    Milestone mark(const std::string& name);

    TitleAnswers answers;
    // Names the milestones' pictures: playthrough_<difficulty>_<tag>_<milestone>.png.
    std::string tag = "play";
    int won = 0, lost = 0;
    // Every text the party was shown, in order.
    std::vector<std::string> read;
    std::vector<Milestone> milestones;

private:
    void fight();
    std::weak_ptr<::plat::co::Thread> counted;
};

// The folder where segment name of a play at difficulty d keeps its stores.
std::filesystem::path playFolder(int difficulty, const std::string& segment);
// A line a milestone reports.
std::string toString(const Milestone& m);

}  // namespace orv::test
