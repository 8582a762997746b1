/*
 * Reads a script's opcodes and arguments back as plain vectors, and assembles source text into a
 * root script that Main starts as an event.
 */
#include "support/BuiltScript.h"

#include "ByteArray.h"
#include "Main.h"
#include "ScrCmnd.h"
#include "Script.h"
#include "scene/SceneField.h"
#include "srt/ScrAsm.h"

namespace orv::test {

std::vector<int> ops(const Script& s) {
    std::vector<int> v;
    for (int i = 0; i < s.getSuuStep(); ++i) v.push_back(s.getScrCmnd(i)->getAsrt());
    return v;
}

std::vector<int> args(const Script& s, int ix) {
    const ScrCmnd* c = s.getScrCmnd(ix);
    std::vector<int> v;
    for (int i = 0; i < c->getSuuArgs(); ++i) v.push_back(c->getArg(i));
    return v;
}

std::unique_ptr<Script> startEvent(const std::string& src) {
    auto root = std::make_unique<Script>(16, 16, 16);
    plat::ByteArray b = ScrAsm::assemble(src, "fixture", nullptr);
    if (!root->setByData(b)) return nullptr;
    // Main is handed only a raw pointer, so the caller must keep the returned script for as long
    // as the event runs.
    Main::startEventSrt(root.get(), nullptr, SceneField::chrControl, SceneField::getMap());
    Main::step1();
    return root;
}

}  // namespace orv::test
