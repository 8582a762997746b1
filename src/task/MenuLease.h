#pragma once
// A screen's borrowed menu from the shared pool, and where the screen wants one, the window it
// shows through. The lease gives the menu back and takes it off its window when it goes, so a
// screen never has to ask whether a menu it once took is still its own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "task/TaskMenuNormal.h"

namespace orv {

class LayerMenu;
class LayerMenuText;

class MenuLease {
public:
    // A menu of texts, one item per text with codes 0, 1, ... (or the codes given), in a window
    // laid out by view.
    struct Text {
        std::vector<std::string> texts;
        TaskMenuNormal::View view;
        // The row height when the window spaces its rows itself; 0 keeps the window's own.
        int rowH = 0;
        // The focused item, -1 to leave the first.
        int pos = -1;
        std::vector<int> codes = {};
    };

    MenuLease();
    ~MenuLease();
    MenuLease(const MenuLease&) = delete;
    MenuLease& operator=(const MenuLease&) = delete;

    // Gives back what this lease held and takes a free pool menu, initialised and attached to
    // layer (null: none). GameError when the pool has none free.
    TaskMenuNormal& take(LayerMenu* layer = nullptr);
    // The lease's own text window, made the first time (n only sizes its first store); an own
    // drawn window goes, with the menu on it.
    LayerMenuText& textLayer(int n = 0);
    // The lease's own window whose cells the screen's painters draw by the menu's code; an own
    // text window goes, with the menu on it.
    LayerMenu& drawnLayer();
    // Takes a menu over the own text window and lays the texts out in it; it is not started.
    TaskMenuNormal& open(const Text& t);
    // Takes a menu of code cd over the own drawn window, one item per code laid out by v, the
    // focus on pos (-1: the first); it is not started.
    TaskMenuNormal& openDrawn(const std::vector<int>& codes, int cd, const TaskMenuNormal::View& v,
                              int pos = -1);

    // The menu while this lease holds it; null once given back, taken by another holder after a
    // release from outside, or when the pool was rebuilt since.
    TaskMenuNormal* get() const;
    // The held menu; GameError when there is none.
    TaskMenuNormal* operator->() const;
    explicit operator bool() const { return get() != nullptr; }
    // The own window, when it is one of texts.
    LayerMenuText* text() const;
    // The chosen index and its code; -1 with no menu or no choice yet.
    int result() const;
    int resultCd() const;

    // Gives the menu back, takes it off its window and removes the own text window from the screen.
    void drop();
    // drop(), and the own window goes too.
    void reset();

private:
    TaskMenuNormal* menu = nullptr;
    std::uint64_t generation = 0;
    std::uint64_t ticket = 0;
    // Of one kind at a time: asking for the other kind replaces it.
    std::unique_ptr<LayerMenu> own;
};

}  // namespace orv
