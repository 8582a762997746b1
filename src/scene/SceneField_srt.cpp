/*
 * Builds event scripts in code: add makes a command from its opcode, sizes it, fills it and hands
 * it to the script, and addIfVar0Is0 uses it for a conditional jump.
 */
#include "scene/SceneField_srt.h"

#include "GameError.h"
#include "ScrCmnd.h"
#include "Script.h"
#include "srt/ScrCmndCommon.h"

namespace orv::fieldsrt {

ScrCmnd& add(Script& srt, int asrt, std::initializer_list<int> args,
             std::initializer_list<std::string> strs) {
    std::unique_ptr<ScrCmnd> c = Script::makeCmnd(&srt, asrt);
    if (!c) throw GameError("built script: opcode " + std::to_string(asrt) + " has no layout");
    c->make(static_cast<int>(args.size()), static_cast<int>(strs.size()));
    int i = 0;
    for (int a : args) c->setArg(i++, a);
    i = 0;
    for (const std::string& s : strs) c->setStr(i++, s);
    // Taken before the move gives c away, so the caller can go on editing the appended command.
    ScrCmnd& ref = *c;
    srt.addScrCmnd(std::move(c));
    return ref;
}

void addIfVar0Is0(Script& srt, int target) {
    add(srt, ScrCmndCommon::ASRT_IF_TRUE, {target, 0, 0}).setArg2(1, 0, true);
}

std::unique_ptr<Script> newSrt() {
    return std::make_unique<Script>(10, 10, 10);
}

}  // namespace orv::fieldsrt
