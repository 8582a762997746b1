// The shared-dungeon requests: upload, the list pages, one download, the rating and the upload
// check. The starters set the statics before and read the kept replies after.
#include <set>

#include "Game.h"
#include "GameError.h"
#include "Main.h"
#include "Pal.h"
#include "edit/Editor.h"
#include "scene/ThreadNet.h"

namespace orv {
namespace {

// Builds and sends the shared-dungeon requests and keeps what comes back. Each starter puts its
// step names, service, md and fields into a Flow for send(), and the matching reply step runs once
// the reply has passed its checks; on success it calls accept() first, then stores what it keeps
// and sets the result to 0. The page, dungeon number and rating travel in through the class
// statics, not through parameters. The list and the upload check share varDungList, so the reply
// of one replaces that of the other.
constexpr int NO_VAL_CLR = 37, NO_VAL_BTL = 147, NO_VAL_WIN = 148, NO_VAL_DMG = 149, NO_VAL_AITE = 150;
constexpr int NO_VAL_ORD = 128, NO_FLG_ORD_ASC = 680, NO_VAL_MINE = 138, NO_FLG_MOVIE = 801;

// Calls at(0) to at(n - 1) in order: the values 4, -1, 7 give "4,-1,7". With n at 0 the text is
// empty, and the callers still send the field, so a floor or box without entries keeps its place
// among the repeated fields.
template <class F>
std::string joinedBy(int n, F at) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + std::to_string(at(i));
    return out;
}

std::string str(int v) {
    return std::to_string(v);
}

}  // namespace

// The index ties a column to its settings: "suuPlay" at index 3 takes its rank from value 131 and
// its direction from flag 683. Moving an entry would pair it with another column's settings.
const std::array<const char*, 7> ThreadNet::DB_ORD{"date",    "avg",       "suuHyouka", "suuPlay",
                                                   "suuItem", "avgEneSts", "avgItemSts"};

// A column's value is its rank in the clause, 0 first. With value 128 at 1, value 129 at 0, the
// others at -1 and only flag 680 set, the result is "avg DESC, date". When no value lies within
// 0-6 the clause is empty.
std::string ThreadNet::getOrd() {
    std::string ord;
    for (int r = 0; r < static_cast<int>(DB_ORD.size()); ++r) {
        for (int j = 0; j < static_cast<int>(DB_ORD.size()); ++j) {
            // A rank that no column holds is passed over without a gap in the clause. When two
            // columns hold the same rank, the break below keeps the one with the lower index and
            // the other is left out.
            if (Main::getVal(NO_VAL_ORD + j) != r) continue;
            if (!ord.empty()) ord += ", ";
            ord += DB_ORD[static_cast<size_t>(j)];
            if (!Main::getFlg(NO_FLG_ORD_ASC + j)) ord += " DESC";
            break;
        }
    }
    return ord;
}

ThreadNet::Form ThreadNet::dungFields() {
    const Editor* ed = Main::editor.get();
    if (!ed) throw GameError("no dungeon to send");
    // The same editor as ed, without the const, for the two ready calls. They run before anything
    // is read from the model for the form.
    Editor& edw = *Main::editor;
    edw.readyEncInf();
    edw.readyItemInf();
    // Collects the number of each enemy placed on a floor or in an item box. The set sends an
    // enemy used in several places once, and in ascending order of number.
    std::set<int> used;
    for (int f = 0; f < ed->getSuuFloor(); ++f) {
        const Floor* fl = ed->getFloor(f);
        // An absent floor is only skipped here; the second pass over the floors raises GameError
        // for it, so no form with a hole is returned.
        if (!fl) continue;
        for (int k = 0; k < fl->getSuuEne(); ++k) used.insert(fl->getEne(k));
        for (int j = 0; j < fl->getSuuItem(); ++j)
            for (int k = 0; k < fl->getItem(j).getSuuEne(); ++k) used.insert(fl->getItem(j).getEne(k));
    }
    Form form{{"nm", Main::playerNm}, {"chr", str(Main::playerChr)}};
    for (int no : used) {
        const Pal* p = ed->getPal(no);
        // The skip comes before the first field of a member, so the nine repeated fields below
        // stay the same length and the nth entry of each belongs to the same enemy.
        if (!p) continue;
        const auto lists = palLists(*p);
        form.emplace_back("no[]", str(no));
        form.emplace_back("name[]", p->nm);
        form.emplace_back("job[]", str(p->job));
        form.emplace_back("lv[]", str(p->lv));
        form.emplace_back("plus[]", str(p->plus));
        form.emplace_back("sts[]", lists[0]);
        form.emplace_back("items[]", lists[1]);
        form.emplace_back("mgcs[]", lists[2]);
        form.emplace_back("zokus[]", lists[3]);
    }
    const Form head{
        {"ver", Game::VER},
        {"muzu", str(Main::easyHard)},
        {"rekiClr", str(Main::getVal(NO_VAL_CLR))},
        {"rekiBtl", str(Main::getVal(NO_VAL_BTL))},
        {"rekiWin", str(Main::getVal(NO_VAL_WIN))},
        {"rekiDmg", str(Main::getVal(NO_VAL_DMG))},
        {"rekiAite", str(Main::getVal(NO_VAL_AITE))},
        {"rekiZukan", str(Main::getSuuEneAll(255))},
        {"rekiPal", str(Main::getSuuEneAll(4))},
        {"rekiItem", str(Main::getSuuItmAll())},
        {"dungNm", ed->getNm()},
        {"dungMuzu", str(ed->getMuzu())},
        {"type", str(ed->getType())},
        {"suuFloor", str(ed->getSuuFloor())},
        {"suuItem", str(ed->getSuuItem())},
        {"avgEneLv", str(ed->avgEneLv)},
        {"maxEneLv", str(ed->maxEneLv)},
        {"avgEneSts", str(ed->avgEneSts)},
        {"maxEneSts", str(ed->maxEneSts)},
        {"avgEnePlus", str(ed->avgEnePlus)},
        {"maxEnePlus", str(ed->maxEnePlus)},
        {"avgItemLv", str(ed->avgItemLv)},
        {"maxItemLv", str(ed->maxItemLv)},
        {"avgItemSts", str(ed->avgItemSts)},
        {"maxItemSts", str(ed->maxItemSts)},
        {"avgItemPlus", str(ed->avgItemPlus)},
        {"maxItemPlus", str(ed->maxItemPlus)},
    };
    // Appended after the members, so the form runs: player, enemies, dungeon figures, floors,
    // boxes.
    form.insert(form.end(), head.begin(), head.end());
    // The boxes of all floors are gathered apart and go last. They carry no floor number, so only
    // their order ties them to the itms[] lists: with two boxes on floor 0 and one on floor 1, the
    // third itmEnes[] entry belongs to floor 1.
    Form boxes;
    for (int f = 0; f < ed->getSuuFloor(); ++f) {
        const Floor* fl = ed->getFloor(f);
        if (!fl) throw GameError("floor " + str(f) + " is empty");
        form.emplace_back("pos[]", str(fl->getPos()));
        form.emplace_back("w[]", str(fl->getW()));
        form.emplace_back("h[]", str(fl->getH()));
        form.emplace_back("diff[]", str(fl->getDiffIx()));
        form.emplace_back("looks[]", str(fl->getLooks()));
        form.emplace_back("enc[]", str(fl->getEncIx()));
        form.emplace_back("enes[]", joinedBy(fl->getSuuEne(), [&](int k) { return fl->getEne(k); }));
        form.emplace_back("itms[]",
                          joinedBy(fl->getSuuItem(), [&](int j) { return fl->getItem(j).getItem(); }));
        for (int j = 0; j < fl->getSuuItem(); ++j) {
            const EdItem& box = fl->getItem(j);
            boxes.emplace_back("itmEnes[]", joinedBy(box.getSuuEne(), [&](int k) { return box.getEne(k); }));
        }
    }
    form.insert(form.end(), boxes.begin(), boxes.end());
    return form;
}

// dungFields() runs while the Flow is being built, so a missing editor or an empty floor raises
// GameError before send() is entered.
void ThreadNet::dungSend() {
    send({{"dungSend", "dungSend2", "dungSend3"},
          "addDung.php",
          "tr2_addDung",
          dungFields(),
          &ThreadNet::dungSend3});
    // A retry builds the fields again from the model as it is then.
    backFunc = [this] { dungSend(); };
}

void ThreadNet::dungSend3(const Vars& vars) {
    auto ret = vars.find("ret");
    // An upload counts as done only when the reply carries a ret that reads as a number. Otherwise
    // the flow ends with -1 and a message, and accept() is not called.
    if (ret == vars.end() || !NetReply::toInt(ret->second)) {
        setResult(-1);
        errorAndConf(Game::getString("errhs2"));
        return;
    }
    accept();
    setResult(0);
}

// The page becomes a row offset of nine rows a page: pgList 0 asks from row 0, pgList 2 from row
// 18.
void ThreadNet::dungList() {
    send({{"dungList", "dungListGet", "dungListGet2"},
          "searchDung.php",
          "tr2_search",
          {{"nm", Main::playerNm},
           {"chr", str(Main::playerChr)},
           {"from", str(pgList * SUU_LIST)},
           {"ver", Game::VER},
           {"ord", getOrd()},
           {"mine", str(Main::getVal(NO_VAL_MINE))}},
          &ThreadNet::dungList3});
}

void ThreadNet::dungList3(const Vars& vars) {
    accept();
    // The whole map is replaced, so no entry of an earlier page is left among the new ones.
    varDungList = vars;
    setResult(0);
}

void ThreadNet::dungGet() {
    Form f{{"noDung", str(noDung)}};
    // The "kari" field is present only when isKari is set, while "movie" is sent either way as 1
    // or 0.
    if (isKari) f.emplace_back("kari", "1");
    f.emplace_back("movie", Main::getFlg(NO_FLG_MOVIE) ? "1" : "0");
    send({{"dungGet", "dungGet2", "dungGet3"},
          "getDung.php",
          "tr2_getDung",
          std::move(f),
          &ThreadNet::dungGet3,
          NetReply::MAX_VARS_DUNG_GET});
}

void ThreadNet::dungGet3(const Vars& vars) {
    accept();
    varDungGet = vars;
    setResult(0);
}

void ThreadNet::dungHyouka() {
    send({{"dungHyouka", "dungHyouka2", "dungHyouka3"},
          "hyoukaDung.php",
          "tr2_hyouka",
          {{"noDung", str(noDung)}, {"hyouka", str(hyouka)}},
          &ThreadNet::dungHyouka3});
}

void ThreadNet::dungHyouka3(const Vars&) {
    accept();
    // Cleared only once the rating has been accepted; until then the value stays in place for a
    // repeated request.
    hyouka = 0;
    setResult(0);
}

// Has no fields of its own, so the request carries just the common ones.
void ThreadNet::dungConf() {
    send({{"dungConf", "dungConf2", "dungConf3"}, "confDung.php", "tr2_confDung", {}, &ThreadNet::dungConf3});
}

void ThreadNet::dungConf3(const Vars& vars) {
    accept();
    varDungList = vars;
    setResult(0);
}

}  // namespace orv
