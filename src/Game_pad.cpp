// Screen fit: the game view fitted to the stage and the on-screen pad laid out around it in one
// of ten patterns; the soft-key labels.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Env.h"
#include "Game.h"
#include "HostApi.h"
#include "Main.h"
#include "Stage.h"
#include "pad/PadGroups.h"

namespace orv {
namespace {

// A group's extent in its own coordinates: the touch areas of its buttons, at the group's
// scale 1.
struct Box {
    // The box starts inside out, so the first corner folded in sets all four sides. Until then w()
    // and h() return 0 instead of a negative infinity.
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
    double x1 = -std::numeric_limits<double>::infinity(), y1 = x1;
    double w() const { return x1 > x0 ? x1 - x0 : 0; }
    double h() const { return y1 > y0 ? y1 - y0 : 0; }
};

// Walks down the tree and multiplies the matrices on the way, so every corner ends up in the
// coordinates of the group measured. The walk stops at a child named "btn", and whatever lies
// inside one adds nothing. Visibility is not checked, so a hidden soft key still holds its room
// and the layout does not shift when its label appears.
void addAreas(const plat::Container& c, const plat::Affine& m, Box& b) {
    for (const plat::Container* k : c.children()) {
        plat::Affine mk = m * k->localMatrix();
        if (k->name() != "btn") {
            addAreas(*k, mk, b);
            continue;
        }
        double w = k->contentWidth(), h = k->contentHeight();
        // All four corners are needed, since under a rotating or mirroring matrix any of them can
        // be the outermost.
        for (auto [px, py] : {std::pair{0.0, 0.0}, {w, 0.0}, {0.0, h}, {w, h}}) {
            double x, y;
            mk.apply(px, py, x, y);
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
        }
    }
}

// The walk starts from the identity, so the group's own position and scale stay out of the result
// while the scales of its children count. Enter's squash must therefore be set before this is
// called.
Box measure(const plat::Container& group) {
    Box b;
    addAreas(group, plat::Affine{}, b);
    // A group without touch areas would leave infinities here, and they would spread into the
    // positions worked out by leftAt and the others.
    if (b.x1 < b.x0) b = Box{0, 0, 0, 0};
    return b;
}

// Scale a measure can be divided by: a group always has some size, but never divide by none.
double per(double v, double by) {
    return by > 0 ? v / by : 0;
}

// Placing a group by one of its edges, at its present scale.
void leftAt(plat::Container& g, const Box& b, double x) {
    // An edge lies on the stage at g.x + b.x0 * g.scaleX, solved here for g.x. With b.x0 = -40,
    // scale 0.5 and x = 100, g.x becomes 120. Set the scale first: changing it afterwards moves
    // the edge away.
    g.x = x - b.x0 * g.scaleX;
}
void rightAt(plat::Container& g, const Box& b, double x) {
    g.x = x - b.x1 * g.scaleX;
}
void topAt(plat::Container& g, const Box& b, double y) {
    g.y = y - b.y0 * g.scaleY;
}
void bottomAt(plat::Container& g, const Box& b, double y) {
    g.y = y - b.y1 * g.scaleY;
}

}  // namespace

int Game::changeMuki(HostApi* host, int ptn) {
    return host ? host->setMuki(ptn) : 0;
}

// Matches the longer side with SIZE_SCR1 and the shorter with SIZE_SCR0, then takes the smaller
// ratio so that both fit. The one scale serves both axes, which keeps the view undistorted.
void Game::fitScr(double w, double h) {
    double s = w > h ? std::min(w / SIZE_SCR1, h / SIZE_SCR0) : std::min(w / SIZE_SCR0, h / SIZE_SCR1);
    // Written as a negated test so that NaN is caught too; zero, negative and infinite results
    // also end as 0.
    if (!(s > 0) || !std::isfinite(s)) s = 0;
    scaleX = scaleY = s;
}

// A size of 0 means "take the stage's", and a negative one counts as 0. The view is centred across
// and kept at the top, with no room reserved for the pad.
void Game::initFit(int w, int h) {
    plat::Stage* st = plat::env().stage;
    if (w == 0) w = st ? st->stageWidth() : 0;
    if (h == 0) h = st ? st->stageHeight() : 0;
    fitScr(std::max(w, 0), std::max(h, 0));
    x = (std::max(w, 0) - SCR_W * zmImg * scaleX) / 2;
    y = 0;
}

// PadGroups owns the buttons through unique pointers; the containers and softs[] are handed raw
// ones. Those are valid only as long as pad is, so replacing pad would leave softs[] dangling.
void Game::makePad() {
    pad = std::make_unique<PadGroups>();
    HostApi* host = getAfa();
    for (int i = 0; i < 4; ++i) {
        pad->dirs[i] = std::make_unique<MvDir>(i, this, host);
        pad->baseJoyStick.addChild(pad->dirs[i].get());
    }
    for (int i = 0; i < 2; ++i) {
        pad->softs[i] = std::make_unique<MvSoft>(i, this, host);
        pad->softs[i]->visible = false;
        pad->baseJoyBtns.addChild(pad->softs[i].get());
        softs[i] = pad->softs[i].get();
    }
    pad->enter = std::make_unique<MvEnter>(this, host);
    pad->baseJoyBtns.addChild(pad->enter.get());
    // On the stage, so that the view's scale and colour transform leave the pad alone.
    if (plat::Stage* st = plat::env().stage) {
        st->addChild(&pad->baseJoyStick);
        st->addChild(&pad->baseJoyBtns);
    }
}

// Lays out everything for one pattern: fit the view's scale, stack the buttons, measure both
// groups, then scale and place them. The order matters, as each step uses the results of the one
// before. The pad is built on the first call and reused later.
void Game::changeMuki2(int ptn, int w, int h) {
    if (!pad) makePad();
    PadGroups& p = *pad;
    plat::Container &joy = p.baseJoyStick, &btns = p.baseJoyBtns;
    MvSoft &s1 = *p.softs[0], &s2 = *p.softs[1];
    MvEnter& ent = *p.enter;
    // 64 bits keep the aspect products below from overflowing.
    const int64_t W = std::max(w, 0), H = std::max(h, 0);

    // The used area: never longer than 16:9.
    int64_t Wu = W, Hu = H, L = 0, T = 0;
    // Cross-multiplied to compare the ratios without rounding. A 1080 x 2400 stage gives Hu = 1920
    // and T = 240; turned on its side, it gives Wu = 1920 and L = 240.
    if (H * ASPECT_SHORT > W * ASPECT_LONG) {
        Hu = W * ASPECT_LONG / ASPECT_SHORT;
        T = (H - Hu) / 2;
    } else if (H * ASPECT_LONG < W * ASPECT_SHORT) {
        Wu = H * ASPECT_LONG / ASPECT_SHORT;
        L = (W - Wu) / 2;
    }
    fitScr(static_cast<double>(Wu), static_cast<double>(Hu));
    // Side of the view on the stage; the layout below treats the view as a square.
    const double V = SCR_W * zmImg * scaleX;

    // The button group stacks soft key 1, soft key 2 and Enter from y = 0 down; Enter is squashed
    // to a soft key's height in the patterns with one band beside the view.
    const bool smallEnter = ptn == 0 || ptn == 1 || ptn == 3 || ptn == 4;
    const double hs1 = s1.getBtn().contentHeight(), hs2 = s2.getBtn().contentHeight();
    const double he = ent.getBtn().contentHeight();
    s1.x = s2.x = ent.x = 0;
    s1.y = hs1 / 2;
    s2.y = hs1 + PAD_GAP + hs2 / 2;
    ent.scaleX = 1;
    // With hs1 = 40 and he = 80 the scale is 0.5, so Enter takes up 40 as well.
    ent.scaleY = smallEnter ? per(hs1, he) : 1;
    ent.y = hs1 + PAD_GAP + hs2 + PAD_GAP + he * ent.scaleY / 2;

    joy.scaleX = joy.scaleY = btns.scaleX = btns.scaleY = 1;
    const Box cj = measure(joy), cb = measure(btns);

    switch (ptn) {
        // One band beside the view, on the left for 0 and 3 and on the right for 1 and 4. The
        // buttons fill its width from the top and the stick stands at its bottom.
        case 0:
        case 3:
        case 1:
        case 4: {
            const bool viewRight = ptn == 0 || ptn == 3;
            x = viewRight ? static_cast<double>(L + Wu) - V : static_cast<double>(L);
            y = static_cast<double>(T) + (static_cast<double>(Hu) - V) / 2;
            const double bandL = viewRight ? static_cast<double>(L) : std::floor(static_cast<double>(L) + V);
            const double bw = std::floor(static_cast<double>(Wu) - V), bh = static_cast<double>(Hu);
            btns.scaleX = per(bw, cb.w());
            // One height scale for both groups, chosen so that they and the gap exactly fill the
            // band: 800 units in a band of 600 give 0.75. The gap shrinks or grows with it.
            const double k = per(bh, cj.h() + PAD_GAP + cb.h());
            btns.scaleY = joy.scaleY = k;
            joy.scaleX = std::min(k, per(bw, cj.w()));
            leftAt(btns, cb, bandL);
            topAt(btns, cb, static_cast<double>(T));
            bottomAt(joy, cj, static_cast<double>(T) + bh);
            // The stick goes to the band's outer edge, away from the view.
            if (viewRight)
                leftAt(joy, cj, bandL);
            else
                rightAt(joy, cj, bandL + bw);
            break;
        }
        // The view is centred between two equal bands. Patterns 2 and 5 put the stick on the left,
        // 8 and 9 on the right, and both groups stand on the bottom edge.
        case 2:
        case 5:
        case 8:
        case 9: {
            x = static_cast<double>(L) + (static_cast<double>(Wu) - V) / 2;
            y = static_cast<double>(T) + (static_cast<double>(Hu) - V) / 2;
            const double bw = std::floor((static_cast<double>(Wu) - V) / 2), bh = static_cast<double>(Hu);
            const double leftBand = std::floor(x - bw), rightBand = std::floor(x + V);
            const bool crossLeft = ptn == 2 || ptn == 5;
            joy.scaleX = per(bw, cj.w());
            // The stick may be stretched to at most one and a half times its width scale, and
            // never past the band's height; the buttons are never made taller than in proportion.
            joy.scaleY = std::min(1.5 * joy.scaleX, per(bh, cj.h()));
            btns.scaleX = per(bw, cb.w());
            btns.scaleY = std::min(btns.scaleX, per(bh, cb.h()));
            leftAt(joy, cj, crossLeft ? leftBand : rightBand);
            leftAt(btns, cb, crossLeft ? rightBand : leftBand);
            bottomAt(joy, cj, static_cast<double>(T) + bh);
            bottomAt(btns, cb, static_cast<double>(T) + bh);
            break;
        }
        // Takes every pattern not listed above, so an unknown number also gets the upright layout.
        default: {
            // Upright: the view at the top, both groups in the band below it.
            x = static_cast<double>(L) + (static_cast<double>(Wu) - V) / 2;
            y = static_cast<double>(T);
            const double y0 = std::floor(static_cast<double>(T) + V);
            const double bw = static_cast<double>(Wu), bh = std::floor(static_cast<double>(Hu) - V);
            joy.scaleY = per(bh, cj.h());
            btns.scaleY = per(bh, cb.h());
            const double k = per(bw, cj.w() + PAD_GAP + cb.w());
            joy.scaleX = btns.scaleX = k;
            topAt(joy, cj, y0);
            topAt(btns, cb, y0);
            // Filling the height would make the buttons narrower than in proportion, so both
            // groups fall back to the width scale and are centred in the band. With bh = 400,
            // cb.h() = 320 and k = 0.8, the buttons are 256 tall and start 72 below y0.
            if (k < btns.scaleY) {
                joy.scaleY = btns.scaleY = k;
                joy.y = y0 + bh / 2 - (cj.y0 + cj.y1) / 2 * k;
                topAt(btns, cb, y0 + (bh - cb.h() * k) / 2);
            }
            // Only pattern 7 swaps the sides.
            if (ptn == 7) {
                rightAt(joy, cj, static_cast<double>(L) + bw);
                leftAt(btns, cb, static_cast<double>(L));
            } else {
                leftAt(joy, cj, static_cast<double>(L));
                rightAt(btns, cb, static_cast<double>(L) + bw);
            }
            break;
        }
    }
    // Must come last, since the label scales are derived from the final scales of the button
    // group.
    chouseiBtnTxt();
}

void Game::chouseiBtnTxt() {
    if (!pad) return;
    plat::Container& btns = pad->baseJoyBtns;
    plat::Container& glyph = pad->enter->getGrpTxt();
    // The labels keep their proportions on the stage whatever the group's two scales are.
    double sx = 1, sy = 1;
    // Only the axis with the larger scale is reduced, to match the smaller one. For a group at 1.2
    // by 0.6, sx is 0.5 and both axes come out at 0.6. The divisor is the larger scale, so it is
    // above 0 here; equal scales, even two zeros, leave 1.
    if (btns.scaleX > btns.scaleY)
        sx = btns.scaleY / btns.scaleX;
    else if (btns.scaleY > btns.scaleX)
        sy = btns.scaleX / btns.scaleY;
    for (auto& s : pad->softs) {
        s->getTxt().scaleX = sx;
        s->getTxt().scaleY = sy;
        s->centreText();
    }
    glyph.scaleX = sx;
    glyph.scaleY = sy;
    glyph.x = -glyph.contentWidth() * sx / 2;
    glyph.y = -glyph.contentHeight() * sy / 2;
}

// The label is stored even while no button exists; only an existing button is updated and shown.
// Other indexes are ignored.
void Game::setSoftKey(int ix, const std::string& label) {
    if (ix < 0 || ix > 1) return;
    softLabels[ix] = label;
    if (!softs[ix]) return;
    softs[ix]->setText(label);
    softs[ix]->visible = true;
}

void Game::setSoftKey1(const std::string& label) {
    setSoftKey(0, label);
}

void Game::setSoftKey2(const std::string& label) {
    setSoftKey(1, label);
}

void Game::clearSoftKey() {
    HostApi* host = Main::game ? Main::game->getAfa() : nullptr;
    for (int i = 0; i < 2; ++i) {
        softLabels[i].reset();
        if (!softs[i]) continue;
        softs[i]->visible = false;
        // A key held while its button disappears would stay down, so it is let go in both sources:
        // the joy state, which drops it at the next snapshot, and the host's touch slot. Slot 5 +
        // i is the same key index that joySoftDown uses.
        if (Main::game) Main::game->joySoftDown(i, false);
        if (host) host->clearTouch(5 + i);
    }
    selectedSoft = -1;
}

}  // namespace orv
