#pragma once
// A screen's borrowed menu from the shared pool, and where the screen wants one, the text window
// it shows through. The lease gives the menu back and takes it off its window when it goes, so a
// screen never has to ask whether a menu it once took is still its own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class LayerMenu;
class LayerMenuText;
class TaskMenuNormal;

class MenuLease {
public:
    // A menu of texts, one item per row with codes 0, 1, ... (or the codes given).
    struct Text {
        std::vector<std::string> rows;
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        // 0: one column, pageRows rows at a time (0: all of them); n: one line of n columns.
        int columns = 0;
        int pageRows = 0;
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
    // The lease's own text window, made the first time (n only sizes its first store).
    LayerMenuText& textLayer(int n = 0);
    // Takes a menu over the own text window and lays the texts out in it; it is not started.
    TaskMenuNormal& open(const Text& t);

    // The menu while this lease holds it; null once given back, taken by another holder after a
    // release from outside, or when the pool was rebuilt since.
    TaskMenuNormal* get() const;
    // The held menu; GameError when there is none.
    TaskMenuNormal* operator->() const;
    explicit operator bool() const { return get() != nullptr; }
    LayerMenuText* text() const { return own.get(); }
    // The chosen index and its code; -1 with no menu or no choice yet.
    int result() const;
    int resultCd() const;

    // Gives the menu back, takes it off its window and removes the own text window from the screen.
    void drop();
    // drop(), and the own text window goes too.
    void reset();

private:
    TaskMenuNormal* menu = nullptr;
    std::uint64_t generation = 0;
    std::uint64_t ticket = 0;
    std::unique_ptr<LayerMenuText> own;
};

}  // namespace orv
