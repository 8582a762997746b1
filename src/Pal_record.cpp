// The companion's binary record: written whole, read with the version gates of older saves.
#include "GameError.h"
#include "Main.h"
#include "Pal.h"

namespace orv {

// An empty slot is just its two-byte kind, and readBa stops at the same point, so slots written
// one after another stay aligned. Field order and widths must match readBa, since the record
// carries no tags.
void Pal::writeBa(plat::ByteArray& ba) const {
    ba.writeShort(kind);
    if (kind < 0) return;
    ba.writeShort(job);
    ba.writeByte(lv);
    ba.writeInt(exp);
    ba.writeByte(plus);
    Main::shorts2ba(sts, ba);
    ba.writeShort(getHp());
    ba.writeShort(getMp());
    Main::bools2ba(sicks, ba);
    Main::bytes2ba(sickTimes, ba);
    Main::shorts2ba(items, ba);
    Main::shorts2ba(mgcs, ba);
    Main::bytes2ba(mgcLvs, ba);
    ba.writeBoolean(flgBtl);
    ba.writeByte(auto_);
    Main::bytes2ba(zokus, ba);
    ba.writeUTF(nm);
}

// Some version gates skip a read because the older record lacks the field; others correct values
// after reading them. A throw leaves ba partway through the record.
void Pal::readBa(plat::ByteArray& ba) {
    const double v = Main::numVerSave;
    int k = ba.readShort();
    if (k < 0) {
        // An empty slot: only the kind is read.
        kind = k;
        // The other fields keep their former values, which is enough because ari() looks at kind
        // alone.
        return;
    }
    // Read into a copy so that a bad or short record leaves this companion as it was.
    Pal p(*this);
    p.kind = k;
    p.job = ba.readShort();
    if (p.job < 0 || static_cast<size_t>(p.job) >= Main::INF_JOB.size())
        throw GameError("companion record: job out of range: " + std::to_string(p.job));
    p.lv = ba.readByte();
    p.exp = ba.readInt();
    // Records below 0.4 have no plus byte; reading one anyway would shift the fields after it.
    p.plus = v < 0.4 ? 0 : ba.readByte();
    if (p.plus < 0 || p.plus > MAX_PLUS)
        throw GameError("companion record: plus out of range: " + std::to_string(p.plus));
    Main::ba2shorts(p.sts, ba);
    if (v < 0.86 && p.sts[Main::STS_AGL] > 300) p.sts[Main::STS_AGL] = 300;
    int hp = ba.readShort();
    int mp = ba.readShort();
    p.setHpMp0(0, hp);
    p.setHpMp0(1, mp);
    p.clearSicks();
    Main::ba2bools(p.sicks, ba);
    Main::ba2bytes(p.sickTimes, ba);
    Main::ba2shorts(p.items, ba);
    Main::ba2shorts(p.mgcs, ba);
    Main::ba2bytes(p.mgcLvs, ba);
    for (int no : p.items)
        if (no < -1 || no >= Main::SUU_KIND_ITEM)
            throw GameError("companion record: item out of range: " + std::to_string(no));
    if (v < 2.16) {
        // Older records had twenty magic slots.
        for (int i = Main::MAX_SUU_MAGIC; i < SUU_MGC; ++i) {
            p.mgcs[i] = -1;
            p.mgcLvs[i] = 0;
        }
    }
    if (v < 2.18) p.initMgc();
    p.flgBtl = ba.readBoolean();
    // The mode byte is absent below 2.15, so those companions start under the player's command.
    p.auto_ = v < 2.15 ? 0 : ba.readByte();
    Main::ba2bytes(p.zokus, ba);
    p.nm = ba.readUTF();
    if (v < 1.3) std::replace(p.mgcs.begin(), p.mgcs.end(), 58, 56);
    // Checked last, so that numbers changed by initMgc or by the 58 to 56 replacement are covered
    // too; -1 is an empty slot.
    for (int m : p.mgcs)
        if (m < -1 || (m >= 0 && static_cast<size_t>(m) >= Main::INF_MGC.size()))
            throw GameError("companion record: magic out of range: " + std::to_string(m));
    *this = p;
}

}  // namespace orv
