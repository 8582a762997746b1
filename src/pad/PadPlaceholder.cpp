#include "pad/PadPlaceholder.h"

#include "HostApi.h"

namespace orv {
namespace {

struct Place {
    int x, y, w, h;
};

// Under the 480 x 480 view: the cross on the left, Enter on the right, the soft keys above it.
constexpr std::array<Place, 7> PLACES{{
    {320, 560, 110, 110},  // Enter
    {85, 495, 70, 70},     // Up
    {155, 565, 70, 70},    // Right
    {85, 635, 70, 70},     // Down
    {15, 565, 70, 70},     // Left
    {250, 492, 105, 48},   // soft key 1
    {365, 492, 105, 48},   // soft key 2
}};

}  // namespace

PadPlaceholder::PadPlaceholder(plat::Container& parent, HostApi& host) {
    for (int i = 0; i < 7; ++i) {
        const Place& p = PLACES[i];
        auto clip = std::make_unique<plat::Container>();
        clip->x = p.x;
        clip->y = p.y;
        auto btn = std::make_unique<plat::Container>("btn");
        btn->setRect(p.w, p.h, 0xFF3A4250u);
        auto down = std::make_unique<plat::Container>("mvDown");
        down->setRect(p.w, p.h, 0xFF8C98ACu);
        down->hitEnabled = false;
        clip->addChild(btn.get());
        clip->addChild(down.get());
        parent.addChild(clip.get());
        host.setMulti(clip.get(), i);
        parts[i * 2] = std::move(btn);
        parts[i * 2 + 1] = std::move(down);
        buttons[i] = std::move(clip);
    }
}

PadPlaceholder::~PadPlaceholder() {
    // Children before their clips, so no clip outlives the parts it lists.
    for (auto& p : parts) p.reset();
    for (auto& b : buttons) b.reset();
}

}  // namespace orv
