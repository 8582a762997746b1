/*
 * Lends a screen one menu from the shared pool and checks that the loan still stands before using
 * it. take records the pool generation and the menu's ticket, and get compares both before handing
 * the pointer out; drop, the results and the arrow operator go through get. The open methods
 * settle the window first, then take the menu and fill it.
 */
#include "task/MenuLease.h"

#include "GameError.h"
#include "Main.h"
#include "layer/LayerMenuText.h"
#include "task/TaskMenuNormal.h"

namespace orv {

MenuLease::MenuLease() = default;

MenuLease::~MenuLease() {
    reset();
}

TaskMenuNormal& MenuLease::take(LayerMenu* layer) {
    // The old menu goes back before another is sought, and the lease is left empty if getMember
    // throws.
    drop();
    TaskMenuNormal* m = TaskMenuNormal::getMember();
    menu = m;
    generation = TaskMenu::getGeneration();
    ticket = m->getTicket();
    m->init();
    m->setLayer(layer);
    return *m;
}

LayerMenuText& MenuLease::textLayer(int n) {
    if (own && !text()) reset();
    if (!own) own = std::make_unique<LayerMenuText>(n);
    return *text();
}

LayerMenu& MenuLease::drawnLayer() {
    if (own && text()) reset();
    if (!own) own = std::make_unique<LayerMenu>();
    return *own;
}

LayerMenuText* MenuLease::text() const {
    return dynamic_cast<LayerMenuText*>(own.get());
}

TaskMenuNormal& MenuLease::open(const Text& t) {
    const int n = static_cast<int>(t.texts.size());
    // The window comes before take, because switching kinds resets the lease and would drop a menu
    // just taken.
    LayerMenuText& l = textLayer(n);
    TaskMenuNormal& m = take(&l);
    // Items past the end of codes use their index: three texts with codes {7, 8} get 7, 8 and 2.
    for (int i = 0; i < n; ++i)
        m.addItem(static_cast<size_t>(i) < t.codes.size() ? t.codes[static_cast<size_t>(i)] : i);
    m.startView(t.view);
    if (t.rowH > 0)
        l.setYohaku2(Main::W_WAKU, Main::H_WAKU, t.rowH);
    else
        l.setYohaku(Main::W_WAKU, Main::H_WAKU);
    l.addMojis(t.texts);
    if (t.pos >= 0) m.setPos(t.pos);
    return m;
}

TaskMenuNormal& MenuLease::openDrawn(const std::vector<int>& codes, int cd, const TaskMenuNormal::View& v,
                                     int pos) {
    LayerMenu& l = drawnLayer();
    TaskMenuNormal& m = take(&l);
    for (int c : codes) m.addItem(c);
    m.setCd(cd);
    m.startView(v);
    l.setYohaku(Main::W_WAKU, Main::H_WAKU);
    if (pos >= 0) m.setPos(pos);
    return m;
}

TaskMenuNormal* MenuLease::get() const {
    // The generation is compared first: after a rebuild the old pointer may no longer be valid, so
    // the ticket must not be read through it.
    if (!menu || generation != TaskMenu::getGeneration() || menu->getTicket() != ticket) return nullptr;
    return menu;
}

TaskMenuNormal* MenuLease::operator->() const {
    TaskMenuNormal* m = get();
    if (!m) throw GameError("the screen's menu was given back");
    return m;
}

int MenuLease::result() const {
    TaskMenuNormal* m = get();
    return m ? m->getResult() : -1;
}

int MenuLease::resultCd() const {
    TaskMenuNormal* m = get();
    return m ? m->getResultCd() : -1;
}

void MenuLease::drop() {
    // A menu that has passed to another holder is left untouched.
    if (TaskMenuNormal* m = get()) {
        m->release();
        m->setLayer(nullptr);
    }
    menu = nullptr;
    ticket = 0;
    if (own) own->del();
}

void MenuLease::reset() {
    // The menu lets go of the window before the window is destroyed.
    drop();
    own.reset();
}

}  // namespace orv
