/*
 * Keeps a pool of label pairs used as a stack, with suuMember as the border between held entries
 * and free ones. Only the entry on top runs as a task: push and pop stop the old top and call init
 * on the new one, which sets the buttons and starts its polling. A press found by update stays in
 * that entry's result until reset or init puts it back to -1. make has to run first, since an
 * empty pool refuses each push.
 */
#include "Softkey.h"

#include <algorithm>

#include "Bamen.h"
#include "Game.h"
#include "HostApi.h"

namespace orv {

void Softkey::make(int suu) {
    member.clear();
    for (int i = 0; i < suu; ++i) member.push_back(std::make_unique<Softkey>());
    suuMember = 0;
    suuOver = 0;
    Game::clearSoftKey();
}

Softkey* Softkey::top() {
    return suuMember > 0 ? member[static_cast<size_t>(suuMember - 1)].get() : nullptr;
}

void Softkey::push(Label s0, Label s1) {
    // Refused pushes count as lying above the held pairs: with 2 entries a third push raises
    // suuOver to 1, and the next pop only lowers it to 0, leaving the second pair shown.
    if (suuMember >= static_cast<int>(member.size())) {
        ++suuOver;
        return;
    }
    if (Softkey* t = top()) t->stop();
    Softkey* e = member[static_cast<size_t>(suuMember++)].get();
    e->str0 = std::move(s0);
    e->str1 = std::move(s1);
    e->init();
}

void Softkey::pop() {
    if (suuOver > 0) {
        --suuOver;
        return;
    }
    Softkey* t = top();
    if (!t) return;
    t->stop();
    --suuMember;
    if (Softkey* u = top())
        u->init();
    else
        Game::clearSoftKey();
}

void Softkey::removeAt(int depth) {
    if (depth < 0 || depth >= suuMember) return;
    // pop serves only while nothing was refused; with suuOver above 0 it would take back a refusal
    // and leave this entry held.
    if (depth == suuMember - 1 && suuOver == 0) return pop();
    const bool onTop = depth == suuMember - 1;
    if (onTop) member[static_cast<size_t>(depth)]->stop();
    // The entry moves to the free end; those above it move down one.
    auto it = member.begin() + depth;
    // Only pointers move, so a running top keeps its address and needs no restart: A B C with
    // depth 0 becomes B C A, and C is on top once the count is 2.
    std::rotate(it, it + 1, member.begin() + suuMember);
    --suuMember;
    if (!onTop) return;
    if (Softkey* u = top())
        u->init();
    else
        Game::clearSoftKey();
}

void Softkey::clear() {
    if (Softkey* t = top()) t->stop();
    suuMember = 0;
    suuOver = 0;
    Game::clearSoftKey();
}

int Softkey::getResult() {
    Softkey* t = top();
    return t ? t->result : -1;
}

void Softkey::reset() {
    Softkey* t = top();
    if (!t) return;
    t->result = -1;
    // update would take a selectedSoft still at 0 or 1 for a new press.
    Game::selectedSoft = -1;
}

bool Softkey::isSoft(int sayuu, const std::string& str) {
    Softkey* t = top();
    if (!t) return false;
    const Label& l = sayuu == 0 ? t->str0 : t->str1;
    return l && *l == str;
}

void Softkey::init() {
    // Cleared first because the lines below set only the sides that have a label; the pair covered
    // before could otherwise show through on an empty side.
    Game::clearSoftKey();
    if (str0) Game::setSoftKey1(*str0);
    if (str1) Game::setSoftKey2(*str1);
    start();
    result = -1;
}

void Softkey::update() {
    // A side without a label is passed over, and the left one wins when both are pressed in the
    // same frame.
    if (str0 && (Game::isPressedNoRepeatSoft1() || Game::selectedSoft == 0))
        result = 0;
    else if (str1 && (Game::isPressedNoRepeatSoft2() || Game::selectedSoft == 1))
        result = 1;
    else
        return;
    Bamen::setPause(false);
    // A soft-key button still held must not stay pressed into the next screen.
    if (Game::isAfa)
        if (HostApi* h = Game::getHostApi()) h->clearTouchs();
}

}  // namespace orv
