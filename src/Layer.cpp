#include "Layer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <vector>

#include "Clip.h"
#include "Game.h"
#include "JGraphics.h"
#include "Main.h"
#include "Num.h"
#include "layer/LayerFix.h"

namespace orv {
namespace {

// Unlocks the port however the pass ends.
struct PassLock {
    JGraphics* grp;
    explicit PassLock(JGraphics* g) : grp(g) { grp->start(); }
    ~PassLock() { grp->end(); }
};

void traceList(List* l, const std::string& sub) {
    Main::log("<Layer#trace> " + sub + " " + std::string(23, '>'));
    if (l) {
        l->traceDbg();
        for (Node* n = l->getRoot(); n; n = n->getNext()) {
            auto* s = static_cast<Layer*>(n);
            Main::log(" pos(" + std::to_string(s->getX()) + ", " + std::to_string(s->getY()) + ") size(" +
                      std::to_string(s->getWidth()) + ", " + std::to_string(s->getHeight()) + ")");
        }
    }
    Main::log("<Layer#trace> " + sub + " " + std::string(23, '<'));
}

// Adds d to rs, first joining into it every rectangle of rs that joins says becomes one with it.
template <class R, class Joins>
void gather(std::vector<R>& rs, R d, const Joins& joins) {
    for (size_t i = 0; i < rs.size();)
        if (joins(rs[i], d)) {
            d = d.join(rs[i]);
            rs[i] = rs.back();
            rs.pop_back();
            i = 0;
        } else {
            ++i;
        }
    rs.push_back(d);
}

}  // namespace

Layer::Backdrop Layer::lastBackdrop;

Layer::~Layer() {
    stopClip();
    if (list)
        for (Node* n = list->getRoot(); n; n = n->getNext()) static_cast<Layer*>(n)->oya = nullptr;
}

// ---- The layer list --------------------------------------------------------------------------

void Layer::make(int suu) {
    Clip::reset();
    nodes = std::make_unique<List>(suu);
    lastBackdrop = {};
    shown.clear();
}

void Layer::paintSprite(JGraphics* grp) {
    if (!grp) return;
    // Whether the port kept the pixels the last pass left (nothing wrote it in between).
    static plat::Bitmap::Stamp portAfter{};
    const bool portKept = grp->getBitmapData().stamp() == portAfter;
    struct KeepStamp {
        JGraphics* grp;
        ~KeepStamp() { portAfter = grp->getBitmapData().stamp(); }
    } keep{grp};
    PassLock lock(grp);
    if (!nodes) return;
    int T = 1;
    // The logical rectangle left open by the clip in force, and what this pass drew over: a layer
    // drawn later in the walk that lies over a drawn area was covered and is drawn again, so a
    // window over a layer that repeats (the field map, the battle's background) stays in front.
    std::array<int, 4> open{0, 0, Game::SCR_W, Game::SCR_H};
    std::vector<Rect> drawn;
    // Everything this pass drew, whatever its priority.
    std::vector<Rect> painted;
    const auto meetsAny = [](const std::vector<Rect>& rs, const Rect& a) {
        return std::any_of(rs.begin(), rs.end(), [&](const Rect& d) { return d.meets(a); });
    };
    // The list as a whole, for the layers that skip a still pass: which layers stand where, and the
    // port's pixels as the last pass left them (nothing else wrote them since).
    uint64_t passKey = 0xCBF29CE484222325ull;
    mix(passKey, uint64_t(Clip::getGeneration()));
    // Drawing a layer again only in part keeps the rest of what it showed. Where a layer was last
    // pass and is no more (it left or moved), what lies there is drawn again whole the next time
    // it is, so what the layer left behind is wiped as before. Those of priority 0 leave nothing
    // behind: a background restore puts back what lay there.
    std::vector<std::pair<const Layer*, Rect>> standing;
    std::vector<Rect> areas;
    for (Node* o = nodes->getRoot(); o; o = o->getNext()) {
        const auto* s = static_cast<const Layer*>(o);
        const Rect b = s->bounds(0, 0);
        for (uint64_t v : {uint64_t(reinterpret_cast<uintptr_t>(s)), uint64_t(uint32_t(b.l)),
                           uint64_t(uint32_t(b.t)), uint64_t(uint32_t(b.r)), uint64_t(uint32_t(b.b)),
                           uint64_t(uint32_t(s->getPrio())), uint64_t(uint32_t(s->cd))})
            mix(passKey, v);
        areas.push_back(b);
        if (s->getPrio() >= 1) standing.emplace_back(s, b);
    }
    // Windows over which the port holds what the last pass left, each with the rectangle it covers
    // with opaque pixels: what a layer beneath would draw wholly inside it does not show (a list's
    // blinking cursor under the message window). Not where a layer left, since what lies there is
    // drawn again.
    std::vector<std::pair<const Layer*, Rect>> hiders;
    {
        std::vector<Rect> left;
        for (const auto& w : shown)
            if (std::find(standing.begin(), standing.end(), w) == standing.end()) left.push_back(w.second);
        const bool all = !portKept || noSkipStill || shownClip != Clip::getGeneration();
        size_t i = 0;
        for (Node* o = nodes->getRoot(); o; o = o->getNext(), ++i)
            if (all || meetsAny(left, areas[i])) static_cast<Layer*>(o)->wholeNext = true;
        shown = std::move(standing);
        shownClip = Clip::getGeneration();
        for (Node* o = all ? nullptr : nodes->getRoot(); o; o = o->getNext()) {
            const auto* s = static_cast<const Layer*>(o);
            if (s->cd == 0 || s->getPrio() < 1) continue;
            const std::array<int, 4> a = Main::opaqueArea(s->cd, s->x, s->y, s->width, s->height);
            const Clip* c = Clip::getOverClip(std::numeric_limits<int>::min(), s->getPrio());
            const Rect h = Rect{a[0], a[1], a[2], a[3]}
                               .cut(c ? Clip::openOver(c->getPrio())
                                      : std::array<int, 4>{0, 0, Game::SCR_W, Game::SCR_H})
                               .cut({0, 0, Game::SCR_W, Game::SCR_H});
            if (!h.empty() && !meetsAny(left, h) && !s->underPanel()) hiders.emplace_back(s, h);
        }
    }
    // The hiders after the layer the walk is at.
    size_t hidersFrom = 0;
    const auto hiddenFor = [&](const Rect& area) {
        Rect best{0, 0, 0, 0};
        long long most = 0;
        for (size_t j = hidersFrom; j < hiders.size(); ++j) {
            const Rect& h = hiders[j].second;
            const Rect m = h.within(area);
            const long long a = m.empty() ? 0 : 1LL * (m.r - m.l) * (m.b - m.t);
            if (a > most) {
                most = a;
                best = h;
            }
        }
        return best;
    };
    // Over a backdrop whose picture changed only in part, only that part is drawn again.
    Backdrop now;
    std::vector<Rect> dirty;
    const Plan plan = planBackdrop(grp, portKept, now, dirty);
    // A pass that cannot tell what it draws over the backdrop leaves nothing to compare the next with.
    if (plan == Plan::Whole) now = {};
    ++passNo;
    if (plan == Plan::Part) ++partPasses;
    if (plan == Plan::Part)
        for (const Cover& c : now.cover) c.l->coverPass = passNo;
    // Kept for the next pass once the backdrop was drawn; a walk cut short keeps nothing.
    struct KeepBackdrop {
        Backdrop& now;
        bool drawn = false;
        ~KeepBackdrop() { lastBackdrop = drawn ? std::move(now) : Backdrop{}; }
    } keepBackdrop{now};
    const int max = nodes->getSuuNode() + 1;
    Node* n = nodes->getRoot();
    for (int k = 0; n && k < max; ++k) {
        auto* l = static_cast<Layer*>(n);
        Node* nx = n->getNext();
        const Rect area = l->bounds(0, 0);
        for (size_t j = hidersFrom; j < hiders.size(); ++j)
            if (hiders[j].first == l) hidersFrom = j + 1;
        // What this pass drew beneath it, when anything.
        Rect under{0, 0, 0, 0};
        for (const Rect& d : drawn)
            if (d.meets(area)) under = under.join(d);
        const bool flagged = l->needPaint;
        if (!under.empty()) l->repaintCovered();
        if (l->skipStill && !noSkipStill) {
            uint64_t look = passKey;
            const bool known = portKept && l->needRepeat && l->needPaint && l->mixTree(look) &&
                               !meetsAny(painted, area) && !l->overDrawn(area);
            if (known && look != 0 && look == l->lastLook) {
                l->clearFlags();
                n = nx;
                continue;
            }
            l->lastLook = known ? look : 0;
        }
        if (l->needPaint && l->getPrio() >= 1 && l->underPanel()) {
            // A full-screen panel shown after it hides it: it draws nothing of itself (a list's
            // blinking cursor) until it is shown again.
            if (!l->needRepeat) l->needPaint = false;
        } else if (l->needPaint) {
            const int p = l->getPrio();
            if (p >= T) {
                Clip* c = Clip::getOverClip(T, p);
                if (!c) {
                    grp->clearClip();
                    T = Game::MAX_INT;
                    open = {0, 0, Game::SCR_W, Game::SCR_H};
                } else {
                    T = c->getPrio();
                    Clip::clipOver(grp, T);
                    open = Clip::openOver(T);
                }
            }
            grp->takeWritten();
            // A layer that changed nothing of itself is drawn again only where the pass drew
            // beneath it (a list's blinking cursor under the message window); one that did is told
            // where, so it can leave the rest of what it showed.
            const bool inPart = !l->wholeNext && !flagged && !under.empty() && !(l->needCopy && l->sprFix);
            l->coveredBy = !l->wholeNext && flagged ? under : Rect{0, 0, 0, 0};
            if (plan == Plan::Part && l == now.base) {
                paintBackdrop(grp, now, dirty);
            } else if (l->coverPass == passNo) {
                l->clearFlags();  // drawn with the backdrop
            } else {
                const Rect hid = p >= 1 ? hiddenFor(area) : Rect{0, 0, 0, 0};
                if (!hid.empty()) grp->setHidden(hid.l, hid.t, hid.r - hid.l, hid.b - hid.t);
                if (inPart) {
                    grp->setRegion(under.l, under.t, under.r - under.l, under.b - under.t);
                    l->paintLayer(grp, 0, 0);
                    grp->clearRegion();
                } else {
                    l->paintLayer(grp, 0, 0);
                    l->wholeNext = false;
                }
                grp->clearHidden();
            }
            l->coveredBy = {0, 0, 0, 0};
            if (l == now.base) keepBackdrop.drawn = true;
            painted.push_back(area);
            if (!l->needRepeat) l->needPaint = false;
            // Layers of priority 0 cover nothing: the backdrop is drawn only under a whole repaint,
            // and a background restore is meant to take away what lay over it. What the others
            // drew (a band cuts only images: a list's cursor drawn past it too) covers those after.
            const JGraphics::Written w = grp->takeWritten();
            if (p >= 1) {
                const plat::gfx::Box& u = w.box;
                const Rect d = !w.known ? area
                                        : Rect{u.x0 / JGraphics::ZOOM, u.y0 / JGraphics::ZOOM,
                                               (u.x1 + JGraphics::ZOOM - 1) / JGraphics::ZOOM,
                                               (u.y1 + JGraphics::ZOOM - 1) / JGraphics::ZOOM};
                if (!d.empty()) drawn.push_back(d);
            }
            // A layer that removed itself hands the walk on to the one that followed it.
            if (l->isAlive() && l->getList() == nodes.get()) nx = l->getNext();
        }
        if (nx && (!nx->isAlive() || nx->getList() != nodes.get())) break;
        n = nx;
    }
}

std::array<int, 4> Layer::clipFor(JGraphics* grp, int prio) {
    // The bands over a layer are those of every clip node above its priority, as the walk sets them.
    if (Clip* c = Clip::getOverClip(std::numeric_limits<int>::min(), prio)) {
        Clip::clipOver(grp, c->getPrio());
        return Clip::openOver(c->getPrio());
    }
    grp->clearClip();
    return {0, 0, Game::SCR_W, Game::SCR_H};
}

Layer::Plan Layer::planBackdrop(JGraphics* grp, bool portKept, Backdrop& now, std::vector<Rect>& dirty) {
    now = {};
    dirty.clear();
    if (noSkipStill || !nodes) return Plan::Whole;
    Layer* base = nullptr;
    for (Node* n = nodes->getRoot(); n && !base; n = n->getNext()) {
        auto* l = static_cast<Layer*>(n);
        if (l->needPaint && l->getPrio() >= 1 && !l->skipOya && l->isBackdrop() && !l->underPanel()) base = l;
    }
    if (!base) return Plan::Whole;
    const Rect area = base->bounds(0, 0);
    const auto inside = [](const Rect& a, const Rect& b) {
        return a.l >= b.l && a.t >= b.t && a.r <= b.r && a.b <= b.b;
    };
    const std::array<int, 4> clip = grp->getClipScreen();
    struct PutBack {
        JGraphics* grp;
        std::array<int, 4> clip;
        ~PutBack() { grp->setClipScreen(clip); }
    } putBack{grp, clip};
    // Whether l may draw into the backdrop's rectangle.
    const auto reaches = [&](const Layer* l) {
        uint64_t k = 0;
        Rect box{0, 0, 0, 0};
        if (!l->mixTree(k, false) || !l->treeBox(*grp, 0, 0, box)) return l->bounds(0, 0).meets(area);
        return box.meets(area);
    };
    // What this pass draws before it must lie outside it, since it is drawn only in part: the
    // flagged layers and those they cover.
    grp->clearClip();
    std::vector<Rect> before;
    for (Node* n = nodes->getRoot(); n != base; n = n->getNext()) {
        const auto* l = static_cast<const Layer*>(n);
        const Rect b = l->bounds(0, 0);
        if (!l->needPaint &&
            std::none_of(before.begin(), before.end(), [&](const Rect& d) { return d.meets(b); }))
            continue;
        if (reaches(l)) return Plan::Whole;
        if (l->getPrio() >= 1) before.push_back(b);
    }
    // Drawn whole inside its band.
    const std::array<int, 4> o = clipFor(grp, base->getPrio());
    if (!inside(area, Rect{o[0], o[1], o[0] + o[2], o[1] + o[3]})) return Plan::Whole;
    uint64_t bk = 0xCBF29CE484222325ull;
    base->mixLook(bk);
    mix(bk, uint64_t(uint32_t(Clip::getGeneration())));
    for (int v : o) mix(bk, uint32_t(v));
    now.base = base;
    now.key = bk;
    // The band last put on the port, kept while the layers share it.
    const Clip* band = nullptr;
    bool banded = false;
    std::array<int, 4> bandOpen{};
    for (Node* n = base->getNext(); n; n = n->getNext()) {
        auto* l = static_cast<Layer*>(n);
        if (!l->bounds(0, 0).meets(area)) {
            grp->clearClip();
            banded = false;
            if (reaches(l)) return Plan::Whole;
            continue;
        }
        if (const Clip* c = Clip::getOverClip(std::numeric_limits<int>::min(), l->getPrio());
            !banded || c != band) {
            bandOpen = clipFor(grp, l->getPrio());
            band = c;
            banded = true;
        }
        // A layer over it is drawn again whenever the backdrop is: it must draw as a picture does,
        // inside the backdrop.
        Cover c{l, 0xCBF29CE484222325ull, {0, 0, 0, 0}};
        if (!l->mixTree(c.key, false)) return Plan::Whole;
        for (int v : bandOpen) mix(c.key, uint32_t(v));
        // A layer that looks as it did in the last pass draws where it did.
        const size_t at = now.cover.size();
        if (at < lastBackdrop.cover.size() && lastBackdrop.cover[at].l == l &&
            lastBackdrop.cover[at].key == c.key) {
            c = lastBackdrop.cover[at];
        } else {
            if (!l->treeBox(*grp, 0, 0, c.box)) return Plan::Whole;
            c.box = c.box.cut({0, 0, Game::SCR_W, Game::SCR_H});
        }
        if (!c.box.empty() && !inside(c.box, area)) return Plan::Whole;
        now.cover.push_back(c);
    }
    if (!portKept || lastBackdrop.base != base || lastBackdrop.key != now.key) return Plan::Known;
    // What changed since the last pass: the layers that drew otherwise, where they were and are, and
    // from the first one that came, went or moved in the order on, all of them.
    // Rectangles that overlap or touch become one as they come: no pixel is drawn twice, and the
    // cover is walked once for a row of sprites.
    const auto touch = [](const Rect& a, const Rect& b) {
        return a.l <= b.r && b.l <= a.r && a.t <= b.b && b.t <= a.b;
    };
    const auto add = [&](const Rect& r) {
        Rect d = r.cut({area.l, area.t, area.r - area.l, area.b - area.t});
        if (d.empty()) return;
        gather(dirty, d, touch);
    };
    const std::vector<Cover>& was = lastBackdrop.cover;
    size_t same = 0;
    while (same < was.size() && same < now.cover.size() && was[same].l == now.cover[same].l) ++same;
    for (size_t i = 0; i < same; ++i) {
        const Cover& a = was[i];
        const Cover& b = now.cover[i];
        if (a.key == b.key && a.box == b.box) continue;
        add(a.box);
        add(b.box);
    }
    for (size_t i = same; i < was.size(); ++i) add(was[i].box);
    for (size_t i = same; i < now.cover.size(); ++i) add(now.cover[i].box);
    long long part = 0;
    for (const Rect& d : dirty) part += static_cast<long long>(d.r - d.l) * (d.b - d.t);
    const long long whole = static_cast<long long>(area.r - area.l) * (area.b - area.t);
    return part * 4 >= whole * 3 ? Plan::Known : Plan::Part;
}

void Layer::paintBackdrop(JGraphics* grp, Backdrop& now, const std::vector<Rect>& dirty) {
    // The walk has put the backdrop's band on the port.
    const std::array<int, 4> clip = grp->getClipScreen();
    const size_t n = now.cover.size();
    // Where each cover certainly draws opaque pixels: nothing drawn before it shows there.
    for (Cover& c : now.cover) {
        if (c.solidKnown ||
            std::none_of(dirty.begin(), dirty.end(), [&](const Rect& r) { return c.box.meets(r); }))
            continue;
        clipFor(grp, c.l->getPrio());
        c.solid = c.l->opaqueBox(*grp, c.l->x, c.l->y);
        c.solidKnown = true;
        grp->setClipScreen(clip);
    }
    // The opaque rectangles over what is being drawn; rectangles in a row or a column that meet
    // become one, so a row of sprites hides what lies beneath it as a whole.
    std::vector<Rect> hid;
    const auto hide = [&hid](const Rect& o) {
        if (o.empty()) return;
        gather(hid, o, [](const Rect& h, const Rect& o) {
            const bool inside = o.l >= h.l && o.t >= h.t && o.r <= h.r && o.b <= h.b;
            const bool holds = h.l >= o.l && h.t >= o.t && h.r <= o.r && h.b <= o.b;
            const bool row = h.t == o.t && h.b == o.b && h.l <= o.r && o.l <= h.r;
            const bool column = h.l == o.l && h.r == o.r && h.t <= o.b && o.t <= h.b;
            return inside || holds || row || column;
        });
    };
    // The parts of a that hid leaves open, appended to parts; a whole when they would be many.
    std::vector<Rect> parts, open, next;
    const auto openParts = [&](const Rect& a) {
        open.assign(1, a);
        for (const Rect& h : hid) {
            if (!h.meets(a)) continue;
            next.clear();
            for (const Rect& p : open) {
                if (!p.meets(h)) {
                    next.push_back(p);
                    continue;
                }
                const int t = std::max(p.t, h.t), b = std::min(p.b, h.b);
                if (h.t > p.t) next.push_back({p.l, p.t, p.r, h.t});
                if (h.b < p.b) next.push_back({p.l, h.b, p.r, p.b});
                if (h.l > p.l) next.push_back({p.l, t, h.l, b});
                if (h.r < p.r) next.push_back({h.r, t, p.r, b});
            }
            open.swap(next);
            if (open.size() > 8) {
                open.assign(1, a);
                break;
            }
        }
        parts.insert(parts.end(), open.begin(), open.end());
    };
    // For the backdrop (0) and each cover (k + 1): the open parts of the rectangle that it reaches.
    std::vector<std::pair<size_t, size_t>> span(n + 1);
    for (const Rect& r : dirty) {
        hid.clear();
        parts.clear();
        for (size_t k = n + 1; k-- > 0;) {
            if (k > 0 && !now.cover[k - 1].box.meets(r)) continue;
            const Rect& b = k > 0 ? now.cover[k - 1].box : r;
            const size_t from = parts.size();
            openParts(b.within(r));
            span[k] = {from, parts.size()};
            if (k > 0) hide(now.cover[k - 1].solid.within(r));
        }
        // From the bottom up, each layer in its open parts; one wholly hidden is drawn into none, so
        // its flags go as a drawing's would.
        const auto draw = [&](Layer* l, size_t k) {
            if (span[k].first == span[k].second) {
                grp->setRegion(0, 0, 0, 0);
                if (k > 0) l->repaintCovered();
                l->paintLayer(grp, 0, 0);
            }
            for (size_t i = span[k].first; i < span[k].second; ++i) {
                const Rect& p = parts[i];
                grp->setRegion(p.l, p.t, p.r - p.l, p.b - p.t);
                if (k > 0) l->repaintCovered();
                l->paintLayer(grp, 0, 0);
            }
        };
        draw(now.base, 0);
        // The band put on the port, kept while the covers share it.
        const Clip* band = nullptr;
        bool banded = false;
        for (size_t k = 0; k < n; ++k) {
            const Cover& c = now.cover[k];
            if (!c.box.meets(r)) continue;
            const Clip* over = Clip::getOverClip(std::numeric_limits<int>::min(), c.l->getPrio());
            if (!banded || over != band) clipFor(grp, c.l->getPrio());
            band = over;
            banded = true;
            draw(c.l, k + 1);
        }
        grp->setClipScreen(clip);
    }
    grp->clearRegion();
}

bool Layer::overDrawn(const Rect& area) const {
    for (const Node* o = getNext(); o; o = o->getNext()) {
        const auto* s = static_cast<const Layer*>(o);
        if (s->needPaint && s->bounds(0, 0).meets(area)) return true;
    }
    return false;
}

void Layer::clearFlags() {
    if (!needRepeat) needPaint = false;
    skipOya = false;
    if (list)
        for (Node* c = list->getRoot(); c; c = c->getNext()) static_cast<Layer*>(c)->clearFlags();
}

bool Layer::mixLook(uint64_t& h) const {
    if (cd != 0 || std::string_view(className()) != "Layer") return false;
    for (int v : {x, y, width, height, getPrio()}) mix(h, uint32_t(v));
    return true;
}

bool Layer::mixTree(uint64_t& h, bool flags) const {
    if (!mixLook(h)) return false;
    mix(h, needCopy);
    if (list)
        for (const Node* c = list->getRoot(); c; c = c->getNext()) {
            mix(h, reinterpret_cast<uintptr_t>(c));
            if (flags)
                mix(h, uint64_t(static_cast<const Layer*>(c)->needPaint) |
                           uint64_t(static_cast<const Layer*>(c)->skipOya) << 1);
            if (!static_cast<const Layer*>(c)->mixTree(h, flags)) return false;
        }
    return true;
}

bool Layer::paintBox(const JGraphics&, int, int, Rect& r) const {
    // A plain layer draws nothing of itself.
    r = {0, 0, 0, 0};
    return true;
}

bool Layer::treeBox(const JGraphics& grp, int ox, int oy, Rect& r) const {
    // Drawing it would take a copy of the port first.
    if (needCopy && sprFix) return false;
    const int px = num::add(x, ox), py = num::add(y, oy);
    Rect own{0, 0, 0, 0};
    if (!paintBox(grp, px, py, own)) return false;
    r = r.join(own);
    if (list)
        for (const Node* c = list->getRoot(); c; c = c->getNext())
            if (!static_cast<const Layer*>(c)->treeBox(grp, px, py, r)) return false;
    return true;
}

void Layer::repaintAll() {
    if (!nodes) return;
    for (Node* n = nodes->getRoot(); n; n = n->getNext()) static_cast<Layer*>(n)->repaint();
}

void Layer::traceDbg(const std::string& sub) {
    traceList(nodes.get(), sub);
}

void Layer::traceChilds(const std::string& sub) {
    traceList(list.get(), sub);
}

// ---- Showing and removing --------------------------------------------------------------------

void Layer::startCd(int c) {
    if (nodes) nodes->add(this);
    cd = c;
    needRepeat = false;
    repaint();
}

void Layer::startPrioCd(int prio, int c) {
    if (nodes) nodes->insert(this, prio);
    cd = c;
    needRepeat = false;
    repaint();
}

void Layer::del() {
    if (nodes && getList() == nodes.get()) nodes->del(this);
}

void Layer::deled() {
    stopClip();
    if (sprFix) sprFix->lastStart();
    needCopy = false;
}

// ---- Geometry --------------------------------------------------------------------------------

void Layer::init(int ax, int ay, int w, int h) {
    setPos(ax, ay);
    setSize(w, h);
}

void Layer::setPos(int ax, int ay) {
    x = ax;
    y = ay;
    right = num::add(x, width);
    bottom = num::add(y, height);
    repaint();
}

void Layer::addPos(int ax, int ay) {
    setPos(num::add(x, ax), num::add(y, ay));
}

void Layer::setSize(int w, int h) {
    width = w;
    height = h;
    right = num::add(x, width);
    bottom = num::add(y, height);
    repaint();
}

void Layer::resize(int aw, int ah) {
    setSize(num::add(width, aw), num::add(height, ah));
}

// ---- Flags -----------------------------------------------------------------------------------

void Layer::repaint() {
    needPaint = true;
    if (list)
        for (Node* n = list->getRoot(); n; n = n->getNext()) static_cast<Layer*>(n)->needPaint = true;
}

void Layer::repaintCovered() {
    skipOya = false;
    needPaint = true;
    if (list)
        for (Node* n = list->getRoot(); n; n = n->getNext()) static_cast<Layer*>(n)->repaintCovered();
}

bool Layer::underPanel() const {
    for (const Node* n = getNext(); n; n = n->getNext()) {
        const auto* o = static_cast<const Layer*>(n);
        if (o->cd != 0 && o->x <= 0 && o->y <= 0 && o->right >= Game::SCR_W && o->bottom >= Game::SCR_H)
            return true;
    }
    return false;
}

Layer::Rect Layer::bounds(int ox, int oy) const {
    const int px = num::add(x, ox), py = num::add(y, oy);
    Rect r{px, py, num::add(px, width), num::add(py, height)};
    if (list)
        for (Node* n = list->getRoot(); n; n = n->getNext())
            r = r.join(static_cast<Layer*>(n)->bounds(px, py));
    return r;
}

void Layer::erase() {
    if (sprFix) sprFix->start();
}

// ---- Children --------------------------------------------------------------------------------

void Layer::makeChilds(int n) {
    if (list)
        for (Node* c = list->getRoot(); c; c = c->getNext()) static_cast<Layer*>(c)->oya = nullptr;
    list = std::make_unique<List>(n);
}

void Layer::addChild(Layer* spr, int prio) {
    if (!list || !spr || spr == this) return;
    if (!list->insert(spr, prio)) return;
    spr->oya = this;
    repaint();
}

void Layer::delChild() {
    if (!oya) return del();
    Layer* p = oya;
    stopClip();
    if (p->list && getList() == p->list.get()) p->list->del(this);
    p->repaint();
    oya = nullptr;
}

void Layer::repaintChild() {
    if (oya && !oya->needPaint) {
        oya->needPaint = true;
        oya->skipOya = true;
    }
    repaint();
}

// ---- Painting --------------------------------------------------------------------------------

void Layer::paintLayer(JGraphics* grp, int ox, int oy) {
    const int px = num::add(x, ox), py = num::add(y, oy);
    if (skipOya) {
        skipOya = false;
    } else {
        if (needCopy) {
            needCopy = false;
            if (sprFix) sprFix->init(px, py, width, height);
        }
        if (cd != 0)
            Main::paintSprite(grp, px, py, width, height, cd);
        else
            paintOfs(grp, px, py);
    }
    paintChild(grp, px, py);
}

void Layer::paintChild(JGraphics* grp, int px, int py) {
    if (!list) return;
    const int max = list->getSuuNode() + 1;
    Node* n = list->getRoot();
    for (int k = 0; n && k < max; ++k) {
        auto* c = static_cast<Layer*>(n);
        Node* nx = n->getNext();
        if (c->needPaint) {
            c->paintLayer(grp, px, py);
            if (!c->needRepeat) c->needPaint = false;
            if (c->isAlive() && c->getList() == list.get()) nx = c->getNext();
        }
        if (nx && (!nx->isAlive() || nx->getList() != list.get())) break;
        n = nx;
    }
}

// ---- Clip bands ------------------------------------------------------------------------------

void Layer::startClip() {
    stopClip();
    constexpr int E = Game::SCR_W - 1;  // an edge is reached at 239 or beyond
    int dir = -1;
    long long depth = 0;
    if (x <= 0 && right >= E && y <= 0 && bottom > 0) {
        dir = 0;
        depth = bottom;
    } else if (y <= 0 && bottom >= E && right >= E && x < Game::SCR_W) {
        dir = 1;
        depth = static_cast<long long>(Game::SCR_W) - x;
    } else if (x <= 0 && right >= E && bottom >= E && y < Game::SCR_H) {
        dir = 2;
        depth = static_cast<long long>(Game::SCR_H) - y;
    } else if (y <= 0 && bottom >= E && x <= 0 && right > 0) {
        dir = 3;
        depth = right;
    }
    if (dir < 0) return;
    if (Clip* c = Clip::getPrioClip(getPrio())) {
        clipNo = c->start(getPrio(), dir, static_cast<int>(std::min<long long>(depth, Game::MAX_INT)));
        clipGen = Clip::getGeneration();
    }
}

void Layer::startClipDir(int dir) {
    stopClip();
    long long depth;
    switch (dir) {
        case 0:
            depth = bottom;
            break;
        case 1:
            depth = static_cast<long long>(Game::SCR_W) - x;
            break;
        case 2:
            depth = static_cast<long long>(Game::SCR_H) - y;
            break;
        case 3:
            depth = right;
            break;
        default:
            return;
    }
    if (Clip* c = Clip::getPrioClip(getPrio())) {
        clipNo = c->start(getPrio(), dir,
                          static_cast<int>(std::clamp<long long>(depth, -Game::MAX_INT, Game::MAX_INT)));
        clipGen = Clip::getGeneration();
    }
}

void Layer::stopClip() {
    if (clipNo < 0) return;
    if (clipGen == Clip::getGeneration())
        if (Clip* c = Clip::findPrioClip(getPrio())) c->stopClip(clipNo);
    clipNo = -1;
}

}  // namespace orv
