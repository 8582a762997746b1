#pragma once
// The display tree: named containers with a parent, visibility, position, scale, rotation and an
// optional filled rectangle or bitmap as content. The tree does not own its children.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "gfx/ColorTransform.h"

namespace plat {

class Container;

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Affine operator*(const Affine& r) const;  // this after r
    bool invert(Affine& out) const;
    void apply(double x, double y, double& ox, double& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
};

struct TouchEvent {
    // MOVE goes to the container under a touch point each time it moves.
    enum Type { BEGIN, END, OVER, OUT, MOVE };
    Type type = BEGIN;
    int id = 0;  // the touch point id (small, sequential)
    Container* target = nullptr;
    double stageX = 0;
    double stageY = 0;
};

// Key codes of the platform: printable keys are their lower-case ASCII code.
namespace key {
constexpr int BACKSPACE = 8;
constexpr int ENTER = 13;
constexpr int SPACE = 32;
constexpr int DELETE = 127;
constexpr int LEFT = 0x101;
constexpr int RIGHT = 0x102;
constexpr int UP = 0x103;
constexpr int DOWN = 0x104;
constexpr int HOME = 0x105;
constexpr int END = 0x106;
constexpr int F1 = 0x111;
constexpr int F2 = 0x112;
// The hardware back key; Escape and the window's back button arrive as this key.
constexpr int BACK = 0x200;
}  // namespace key

struct KeyEvent {
    int code = 0;
    bool down = true;
    bool repeat = false;  // a key held down sends repeats
    bool ctrl = false;
    bool prevented = false;
    // Cancels the platform's default action (leaving the app on the back key).
    void preventDefault() { prevented = true; }
};

class Container {
public:
    using TouchListener = std::function<void(const TouchEvent&)>;
    using KeyListener = std::function<void(KeyEvent&)>;

    explicit Container(std::string name = "") : name_(std::move(name)) {}
    virtual ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    Container* parent() const { return parent_; }
    const std::vector<Container*>& children() const { return children_; }
    // Adds on top of the other children; a child of another container moves here.
    void addChild(Container* c);
    void removeChild(Container* c);
    bool contains(const Container* c) const;
    Container* getChildByName(const std::string& n) const;
    // The first container of that name in the subtree, depth first.
    Container* findByName(const std::string& n);
    Container* root();

    bool visible = true;
    // Invisible to hit tests together with its children (overlays that must not take touches).
    bool hitEnabled = true;
    double x = 0, y = 0, scaleX = 1, scaleY = 1;
    double rotation = 0;  // degrees, clockwise
    double alpha = 1;
    // Applied to everything this container and its children draw, as one group.
    gfx::ColorTransform colorTransform;

    // Content drawn at the local origin: a filled rectangle, a bitmap on top of it, or neither.
    void setRect(int w, int h, uint32_t argb);
    void setBitmap(const Bitmap* b) { bitmap_ = b; }
    const Bitmap* bitmap() const { return bitmap_; }
    int contentWidth() const;
    int contentHeight() const;
    bool hasFill() const { return hasFill_; }
    uint32_t fill() const { return fill_; }
    int rectWidth() const { return w_; }
    int rectHeight() const { return h_; }

    Affine localMatrix() const;
    Affine globalMatrix() const;
    // The deepest visible, hit-enabled container of this subtree whose content holds the stage
    // point; later children lie on top. Null when none does.
    Container* hitTest(double sx, double sy);

    int addTouchListener(TouchListener f);
    int addKeyListener(KeyListener f);
    void removeListener(int id);
    // Runs this container's own listeners (no bubbling).
    void fireTouch(const TouchEvent& e);
    void fireKey(KeyEvent& e);

    // Draws own content (not children) under the given transform and opacity.
    virtual void paint(Bitmap& out, const Affine& m, double opacity) const;
    // Containers that paint more than their rectangle and bitmap give a value that changes whenever
    // what they paint changes, so the window can tell a still stage from a changed one.
    virtual size_t paintKey() const { return 0; }

    // Keyboard focus targets that edit text override these.
    virtual bool isTextInput() const { return false; }
    virtual void textInput(const std::string&) {}
    virtual void textEditing(const std::string&) {}
    // The default action of a key that reached this container with the focus.
    virtual void keyDefault(KeyEvent&) {}

protected:
    // Called on the root when a subtree is about to leave the tree (the stage forgets its focus and
    // touch targets there).
    virtual void subtreeLeaving(Container*) {}
    int w_ = 0, h_ = 0;

private:
    std::string name_;
    Container* parent_ = nullptr;
    std::vector<Container*> children_;
    const Bitmap* bitmap_ = nullptr;
    bool hasFill_ = false;
    uint32_t fill_ = 0;
    struct TouchEntry {
        int id;
        TouchListener f;
    };
    struct KeyEntry {
        int id;
        KeyListener f;
    };
    std::vector<TouchEntry> touchListeners_;
    std::vector<KeyEntry> keyListeners_;
    int nextListener_ = 1;
};

// Draws a whole tree onto a bitmap (which is not cleared first).
void renderTree(const Container& root, Bitmap& out);
// The same, writing only the pixels of [x0, x1) x [y0, y1), each exactly as renderTree would.
// Containers with a painter of their own (a non-zero paintKey) are not cut: draw them whole.
void renderTreeIn(const Container& root, Bitmap& out, int x0, int y0, int x1, int y1);
// Draws a container's content and children as if it stood at the origin unscaled and opaque, its
// colour transform included.
void renderContent(const Container& c, Bitmap& out);
// Fills the parallelogram that m makes of the local rectangle (0,0)-(w,h), nearest sampling.
void drawRect(Bitmap& out, const Affine& m, int w, int h, uint32_t argb, double opacity);
void drawBitmap(Bitmap& out, const Affine& m, const Bitmap& src, double opacity);

}  // namespace plat
