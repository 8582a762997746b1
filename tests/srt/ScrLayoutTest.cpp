// The one operand-layout table against the loader: every opcode, its class, its operands, and the
// stop when a command is cut short.
#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

#include "ByteArray.h"
#include "ScrCmnd.h"
#include "Script.h"
#include "srt/ScrCmndAnim.h"
#include "srt/ScrCmndCommon.h"
#include "srt/ScrCmndFlgGet.h"
#include "srt/ScrCmndFlgSet.h"
#include "srt/ScrCmndGoto.h"
#include "srt/ScrCmndIfBigger.h"
#include "srt/ScrCmndIfSmaller.h"
#include "srt/ScrCmndItmCalc.h"
#include "srt/ScrCmndItmGet.h"
#include "srt/ScrCmndItmSet.h"
#include "srt/ScrCmndMuki.h"
#include "srt/ScrCmndMukiDir.h"
#include "srt/ScrCmndPalGet.h"
#include "srt/ScrCmndPalSet.h"
#include "srt/ScrCmndPlaySound.h"
#include "srt/ScrCmndSouNoAite.h"
#include "srt/ScrCmndValCalcAdd.h"
#include "srt/ScrCmndValCalcDiv.h"
#include "srt/ScrCmndValCalcMul.h"
#include "srt/ScrCmndValCalcSub.h"
#include "srt/ScrLayout.h"

namespace orv {
namespace {

// ints and vars run in parallel, one entry for each integer slot of the loaded command; texts are
// numbered separately.
struct Expect {
    std::vector<int> ints;
    std::vector<bool> vars;
    std::vector<std::string> texts;
};

// Byte code of one command with distinct operand values; flag bytes alternate 0 and 7.
plat::ByteArray encode(const scr::Layout& l, Expect& e) {
    plat::ByteArray b;
    b.writeShort(l.asrt);
    // Goes up with each integer or single text operand, so swapped operands show up as wrong
    // values.
    int v = 1;
    auto put = [&](char c, bool flag) {
        // Unsigned bytes start at 201, which would turn into -55 if read as signed; the signed
        // codes get negative values, so a lost sign is noticed too.
        int x = c == 'u' || c == 'U' ? 200 + v : -v;
        // -300 does not fit in one byte and, below, -70000 does not fit in a short, so an operand
        // read at too small a width cannot match.
        if (c == 'h' || c == 'H' || c == 'j') x = -300 * v;
        if (c == 'i' || c == 'I') x = -70000 * v;
        ++v;
        if (c == 'b' || c == 'B' || c == 'u' || c == 'U')
            b.writeByte(x);
        else if (c == 'h' || c == 'H' || c == 'j')
            b.writeShort(x);
        else
            b.writeInt(x);
        e.ints.push_back(x);
        // v has already moved on here, so an operand that took v = 1 is tested with 2 and becomes
        // a variable. The flag byte is 7 rather than 1 because any non-zero value must count as
        // set.
        bool var = flag && v % 2 == 0;
        if (flag) b.writeByte(var ? 7 : 0);
        e.vars.push_back(var);
    };
    for (char c : l.codes) {
        if (scr::isIntCode(c)) {
            put(c, scr::hasFlag(c));
        } else if (c == 't') {
            e.texts.push_back("t" + std::to_string(v++));
            b.writeUTF(e.texts.back());
        } else if (c == 'm') {
            b.writeByte(3);
            for (int k = 0; k < 3; ++k) {
                e.texts.push_back("choice " + std::to_string(k));
                b.writeUTF(e.texts.back());
            }
        } else if (c == 'g') {
            // The count is stored as one less than the number of goods, but the command keeps the
            // real number in its first slot: byte 2 gives the slots 3, 250, 251, 252. The goods
            // are unsigned bytes without flags.
            b.writeByte(2);  // three goods
            e.ints.push_back(3);
            e.vars.push_back(false);
            for (int k = 0; k < 3; ++k) {
                b.writeByte(250 + k);
                e.ints.push_back(250 + k);
                e.vars.push_back(false);
            }
        }
    }
    return b;
}

// Encodes each table row, loads it as a script of one step and compares every slot. The fixed size
// makes a change to the table fail until the counts in both tests are updated.
TEST(ScrLayout, EveryLoadableOpcodeLoadsItsOperandsInTableOrder) {
    ASSERT_EQ(scr::layouts().size(), 84u);
    for (const scr::Layout& l : scr::layouts()) {
        Expect e;
        plat::ByteArray b = encode(l, e);
        Script s(1, 1, 1);
        ASSERT_TRUE(s.setByData(b)) << l.name;
        ASSERT_EQ(s.getSuuStep(), 1) << l.name;
        const ScrCmnd* c = s.getScrCmnd(0);
        EXPECT_EQ(c->getAsrt(), l.asrt) << l.name;
        ASSERT_EQ(c->getSuuArgs(), static_cast<int>(e.ints.size())) << l.name;
        for (size_t i = 0; i < e.ints.size(); ++i) {
            EXPECT_EQ(c->getArg(static_cast<int>(i)), e.ints[i]) << l.name << " slot " << i;
            EXPECT_EQ(c->isVar(static_cast<int>(i)), e.vars[i]) << l.name << " slot " << i;
        }
        ASSERT_EQ(c->getSuuStrs(), static_cast<int>(e.texts.size())) << l.name;
        for (size_t i = 0; i < e.texts.size(); ++i) EXPECT_EQ(c->getStr(static_cast<int>(i)), e.texts[i]);
        // Any byte less and the command is refused.
        if (b.length() > 2) {
            // Only the last byte goes, so the opcode and any earlier operands are intact and the
            // loader must still keep no step. Commands that are just an opcode are left out, since
            // this would cut the opcode itself.
            b.bytes().pop_back();
            Script cut(1, 1, 1);
            EXPECT_FALSE(cut.setByData(b)) << l.name;
            EXPECT_EQ(cut.getSuuStep(), 0) << l.name;
        }
    }
}

// Walks the whole signed 16-bit range, the width in which an opcode is stored, and requires the
// factory and the table to agree on each number. Names must be unique, and a look-up by name must
// return the very same entry as one by number.
TEST(ScrLayout, OnlyTheTableOpcodesMakeCommandsAndTheFamiliesGetTheirClasses) {
    std::set<std::string_view> names;
    int loadable = 0;
    for (int op = -32768; op <= 32767; ++op) {
        auto c = Script::makeCmnd(nullptr, op);
        EXPECT_EQ(c != nullptr, scr::layoutOf(op) != nullptr) << op;
        if (!c) continue;
        ++loadable;
        EXPECT_EQ(c->getAsrt(), op);
        EXPECT_TRUE(names.insert(scr::layoutOf(op)->name).second);
        EXPECT_EQ(scr::layoutByName(scr::layoutOf(op)->name), scr::layoutOf(op));
    }
    EXPECT_EQ(loadable, 84);
    for (int op : {119, 120, 123, 125, 127}) EXPECT_EQ(scr::layoutOf(op), nullptr);
    using C = ScrCmnd;
    // Opposite comparisons share a class: a <= b is the negation of a > b, so IF_SMALLER_EQU
    // belongs to ScrCmndIfBigger. Pointers are stored because type_info objects cannot be copied.
    const std::pair<int, const std::type_info*> classes[] = {
        {C::ASRT_GOTO, &typeid(ScrCmndGoto)},
        {C::ASRT_IF_TRUE, &typeid(ScrCmndIf)},
        {C::ASRT_IF_FALSE, &typeid(ScrCmndIf)},
        {C::ASRT_IF_BIGGER, &typeid(ScrCmndIfBigger)},
        {C::ASRT_IF_SMALLER_EQU, &typeid(ScrCmndIfBigger)},
        {C::ASRT_IF_SMALLER, &typeid(ScrCmndIfSmaller)},
        {C::ASRT_IF_BIGGER_EQU, &typeid(ScrCmndIfSmaller)},
        {C::ASRT_SET_VAL, &typeid(ScrCmndValSet)},
        {C::ASRT_CALC_VAL_ADD, &typeid(ScrCmndValCalcAdd)},
        {C::ASRT_CALC_VAL_SUB, &typeid(ScrCmndValCalcSub)},
        {C::ASRT_CALC_VAL_MUL, &typeid(ScrCmndValCalcMul)},
        {C::ASRT_CALC_VAL_DIV, &typeid(ScrCmndValCalcDiv)},
        {C::ASRT_WORP, &typeid(ScrCmndCommon)},
        {C::ASRT_PLAY_SOUND, &typeid(ScrCmndPlaySound)},
        {C::ASRT_MUKI, &typeid(ScrCmndMuki)},
        {C::ASRT_MUKI_DIR, &typeid(ScrCmndMukiDir)},
        {C::ASRT_SET_ITEM, &typeid(ScrCmndItmSet)},
        {C::ASRT_ADD_ITEM, &typeid(ScrCmndItmCalc)},
        {C::ASRT_GET_ITEM, &typeid(ScrCmndItmGet)},
        {C::ASRT_PAL_ON, &typeid(ScrCmndPalSet)},
        {C::ASRT_PAL_OFF, &typeid(ScrCmndPalSet)},
        {C::ASRT_PAL_GET, &typeid(ScrCmndPalGet)},
        {C::ASRT_FLG_ON, &typeid(ScrCmndFlgSet)},
        {C::ASRT_FLG_OFF, &typeid(ScrCmndFlgSet)},
        {C::ASRT_FLG_GET, &typeid(ScrCmndFlgGet)},
        {C::ASRT_SOUNO_AITE, &typeid(ScrCmndSouNoAite)},
        {C::ASRT_ANIM, &typeid(ScrCmndAnim)},
    };
    for (const auto& [op, type] : classes) {
        auto c = Script::makeCmnd(nullptr, op);
        // typeid on a reference to a polymorphic object gives its dynamic type, so a class derived
        // from the expected one would fail as well.
        const ScrCmnd& r = *c;
        EXPECT_EQ(typeid(r), *type) << op;
    }
}

}  // namespace
}  // namespace orv
