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
    if (!own) own = std::make_unique<LayerMenuText>(n);
    return *own;
}

TaskMenuNormal& MenuLease::open(const Text& t) {
    const int n = static_cast<int>(t.rows.size());
    LayerMenuText& l = textLayer(n);
    TaskMenuNormal& m = take(&l);
    for (int i = 0; i < n; ++i)
        m.addItem(static_cast<size_t>(i) < t.codes.size() ? t.codes[static_cast<size_t>(i)] : i);
    if (t.columns > 0) {
        m.setSuuColum(t.columns);
        m.setPageCR(t.columns, 1);
    } else {
        m.setPageRow(t.pageRows > 0 ? t.pageRows : n);
    }
    m.startView(t.x, t.y, t.w, t.h);
    if (t.rowH > 0)
        l.setYohaku2(Main::W_WAKU, Main::H_WAKU, t.rowH);
    else
        l.setYohaku(Main::W_WAKU, Main::H_WAKU);
    l.addMojis(t.rows);
    if (t.pos >= 0) m.setPos(t.pos);
    return m;
}

TaskMenuNormal* MenuLease::get() const {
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
    if (TaskMenuNormal* m = get()) {
        m->release();
        m->setLayer(nullptr);
    }
    menu = nullptr;
    ticket = 0;
    if (own) own->del();
}

void MenuLease::reset() {
    drop();
    own.reset();
}

}  // namespace orv
