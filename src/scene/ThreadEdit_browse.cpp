// The browser of uploaded dungeons (sort keys, pages of the list, the play question, the download
// into the model) and the rating of the dungeon just played.
#include <algorithm>
#include <set>

#include "Bamen.h"
#include "Game.h"
#include "GameError.h"
#include "Layer.h"
#include "Main.h"
#include "Map.h"
#include "NetReply.h"
#include "Pal.h"
#include "Softkey.h"
#include "edit/Editor.h"
#include "layer/LayerMenu.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneMain.h"
#include "scene/SceneThread.h"
#include "scene/ThreadEdit.h"
#include "scene/ThreadNet.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

// A window of n rows is n * 20 high plus the frame at top and bottom, so the five ratings take 100
// and the seven sort keys 140 before the frame.
constexpr int H_ROW = 20;
constexpr int Y_PLAY_MENU = 210, H_PLAY_MENU = 30;
// The panel runs from 110 down to the menu's top edge at 210, so it is 100 high and the two touch
// without overlapping.
constexpr int Y_PLAY_PANEL = 110;

std::string str(int v) {
    return std::to_string(v);
}

}  // namespace

// ---- Rules without screens ---------------------------------------------------------------------

void ThreadEdit::chooseOrd(int i) {
    // Each key stores its rank, 0 being first. With ranks 0, 1, 2 on keys A, B, C, choosing C
    // moves A to 1 and B to 2 and puts C at 0; keys ranked after the chosen one stay put, so
    // distinct ranks stay distinct. Choosing the key already first moves nothing and only flips
    // its direction.
    if (i < 0 || i >= SUU_ORD) throw GameError("sort key out of range: " + str(i));
    Main::setFlg(NO_FLG_ORD_ASC + i, !Main::getFlg(NO_FLG_ORD_ASC + i));
    const int old = Main::getVal(NO_VAL_ORD + i);
    for (int k = 0; k < SUU_ORD; ++k)
        if (k != i && Main::getVal(NO_VAL_ORD + k) < old)
            Main::setVal(NO_VAL_ORD + k, Main::getVal(NO_VAL_ORD + k) + 1);
    Main::setVal(NO_VAL_ORD + i, 0);
}

bool ThreadEdit::isReplayWait(const std::string& keika) {
    // A reply of 7 means the wait holds, 8 means it is over. Flag 801 overrides any number.
    const auto k = NetReply::toInt(keika);
    return k && *k < HOUR_REPLAY && !Main::getFlg(FLG_REPLAY_FREE);
}

std::unique_ptr<Editor> ThreadEdit::readDung(const Vars& get, bool kari, const std::string& author,
                                             std::string& why) {
    // Null marks an absent field and an empty string one sent empty; the index lists below need
    // the difference, since an empty list is valid and an absent one is a fault.
    auto text = [&](const std::string& k) -> const std::string* {
        auto it = get.find(k);
        return it == get.end() ? nullptr : &it->second;
    };
    // Absent, non-numeric and out-of-range values all throw the same error; both bounds are
    // inclusive.
    auto num = [&](const std::string& k, int lo, int hi) {
        const std::string* s = text(k);
        const auto n = s ? NetReply::toInt(*s) : std::nullopt;
        if (!n || *n < lo || *n > hi) throw GameError(k + " not a number in " + str(lo) + "-" + str(hi));
        return *n;
    };
    // Roster indexes joined by ","; "" is none.
    auto indexes = [&](const std::string& k) {
        // Only the number format is checked here. Whether an index belongs to a monster in the
        // reply is left to the roster check, which the callers run on each one.
        std::vector<int> out;
        const std::string* s = text(k);
        if (!s) throw GameError(k + " missing");
        if (s->empty()) return out;
        for (std::string_view part : NetReply::split(*s, ',')) {
            const auto n = NetReply::toInt(part);
            if (!n) throw GameError(k + " holds a bad index");
            out.push_back(*n);
        }
        return out;
    };
    auto stored = [&](const std::string& k) {
        // Sizes go in steps of 5 from 5: 15 passes because (15 - 5) % 5 is 0, while 17 is refused
        // even though it lies within the range.
        const int v = num(k, 5, 5 + 5 * (Floor::SUU_IX - 1));
        if ((v - 5) % 5 != 0) throw GameError(k + " not 5 + 5 x 0-9");
        return v;
    };
    try {
        auto ed = std::make_unique<Editor>();
        ed->init();
        const std::string& kr = NetReply::varOf(get, "kari");
        // The trial mode wins over the others, also when the caller asked for a full play but the
        // reply's wait is in force. Replay mode needs a rating in the reply and kari "0" or empty,
        // so a rating with kari "1" stays COMP.
        int mode = Editor::COMP;
        if (kari || isReplayWait(NetReply::varOf(get, "keika")))
            mode = MODE_KARI;
        else if (!NetReply::varOf(get, "hyouka").empty() && (kr == "0" || kr.empty()))
            mode = MODE_REPLAY;
        ed->setMode(mode);
        ed->setType(0);
        ed->setNm(NetReply::cleanText(NetReply::varOf(get, "dungNm"), LEN_NM));
        if (NetReply::varOf(get, "auth") != "1") ed->setID("");
        ed->setMuzu(num("dungMuzu", 0, 4));
        ed->setAuthor(author);

        // The monsters are read before the floors because floors and boxes refer to them by roster
        // index, and this set is what those references are checked against.
        std::set<int> sent;
        const int suuEne = num("suuEne", 0, SUU_MAX_ENE_ENC);
        for (int i = 0; i < suuEne; ++i) {
            const std::string s = str(i);
            // The loop counter only names the reply's fields; the roster slot is sent with the
            // monster, so slots may come in any order and leave gaps.
            const int ix = num("ene_ix" + s, 0, SUU_MAX_ENE_ENC - 1);
            if (!sent.insert(ix).second) throw GameError("roster index " + str(ix) + " sent twice");
            Pal p = ThreadNet::readPal(
                [&](const char* f) {
                    // The reader's short field name becomes a reply key: for monster 2, "nm" is
                    // looked up as "ene_name2".
                    return text(std::string("ene_") + (f == std::string("nm") ? "name" : f) + s);
                },
                "monster " + s);
            if (p.isBugSekaiju()) throw GameError("monster " + s + " knows a refused magic");
            ed->setPal(ix, std::make_unique<Pal>(std::move(p)));
        }
        auto roster = [&](int no, const std::string& where) {
            if (!sent.count(no)) throw GameError(where + " uses roster index " + str(no) + ", never sent");
        };

        const int suuFloor = num("suuFloor", 1, SUU_MAX_FLOOR);
        // These sets live across all floors: seqs catches a repeated floor index, while listed and
        // guarding feed the check after the loop that no monster has both roles.
        std::set<int> seqs, listed, guarding;
        int boxes = 0;
        const int itemRows = static_cast<int>(Main::INF_ITM.size());
        for (int i = 0; i < suuFloor; ++i) {
            const std::string s = str(i);
            const int seq = num("flr_seq" + s, 0, suuFloor - 1);
            // With each index in 0 to suuFloor - 1 and none repeated, the floors must fill every
            // position: three floors sent as 2, 0, 1 leave no hole.
            if (!seqs.insert(seq).second) throw GameError("floor index " + str(seq) + " sent twice");
            auto f = std::make_unique<Floor>();
            f->setPos(num("flr_pos" + s, 0, 8));
            f->setW(stored("flr_w" + s));
            f->setH(stored("flr_h" + s));
            f->setDiffIx(num("flr_diff" + s, 0, 15));
            f->setLooks(num("flr_looks" + s, 0, 4));
            f->setEncIx(num("flr_enc" + s, 0, 9));
            for (int no : indexes("flr_enes" + s)) {
                roster(no, "floor " + s);
                // A repeat is refused only within one floor; the same monster may be listed on
                // several floors.
                if (f->ariEne(no) >= 0) throw GameError("floor " + s + " lists " + str(no) + " twice");
                if (f->getSuuEne() >= SUU_MAX_ENE_ENC) throw GameError("floor " + s + " lists too many");
                f->addEne(no);
                listed.insert(no);
            }
            const int n = num("flr_suuItm" + s, 0, SUU_MAX_ITM_FLR);
            // The per-floor limit does not cover this one, as ten floors of 16 would make 160. The
            // count is added before the comparison, so a total of 100 passes and 101 is refused.
            if ((boxes += n) > SUU_MAX_ITM_ALL) throw GameError("more than 100 boxes");
            for (int j = 0; j < n; ++j) {
                const std::string b = s + "_" + str(j);
                // Box keys join floor and box number, so the first box of floor 1 is "itm1_0". The
                // bound is the size of the item table, which keeps the number on an existing row.
                EdItem box(num("itm" + b, 0, itemRows - 1));
                for (int no : indexes("itmEnes" + b)) {
                    roster(no, "box " + b);
                    // The set is shared by the boxes of all floors, so a monster can guard one box
                    // in the whole dungeon.
                    if (!guarding.insert(no).second)
                        throw GameError("roster index " + str(no) + " guards twice");
                    if (box.getSuuEne() >= EdItem::MAX_ENE)
                        throw GameError("box " + b + " has too many guards");
                    box.addEne(no);
                }
                // The guards must be in place by now, because the box is moved into the floor and
                // must not be used afterwards.
                f->addItem(std::move(box));
            }
            ed->setFloor(seq, std::move(f));
        }
        // This has to wait until all floors are read, since a later floor may list a monster that
        // guards a box on an earlier one.
        for (int no : guarding)
            if (listed.count(no)) throw GameError("roster index " + str(no) + " both listed and guarding");
        // The model's own check comes last, on the complete dungeon. An empty text means it
        // passed, and it also clears whatever the caller had in why.
        why = ed->validate();
        if (!why.empty()) return nullptr;
        return ed;
    } catch (const GameError& e) {
        // Every GameError thrown above ends up here. The half-built model is destroyed with its
        // pointer, so the caller gets only the reason.
        why = e.what();
        return nullptr;
    }
}

// ---- Shared steps ------------------------------------------------------------------------------

void ThreadEdit::runNet(int para, std::function<void(int)> then) {
    auto net = std::make_shared<ThreadNet>();
    net->init(para);
    runSub(
        net,
        [this, then = std::move(then)] {
            // The result is copied first, because snSub is initialised again with null before the
            // continuation runs.
            const int res = snSub->getResult();
            snSub->init(nullptr);
            then(res);
        },
        nullptr);
}

void ThreadEdit::say(const std::string& text, std::function<void()> step) {
    message(text, [step = std::move(step)] {
        // The text window is closed before the step runs, so a step that opens its own screen or
        // message does not have to.
        SceneEvent::stopText();
        step();
    });
}

void ThreadEdit::waitMenu(void (ThreadEdit::*step)(), const char* name) {
    // Each menu step is scheduled this way, and choiceOf schedules the same step again while there
    // is no answer, which makes the wait a loop.
    Bamen::setPause(true);
    wait();
    next([this, step] { (this->*step)(); }, name);
}

bool ThreadEdit::choiceOf(const MenuLease& bm, int cd, void (ThreadEdit::*step)(), const char* name, int& sk,
                          int& row) {
    // A soft key takes precedence, and the menu is asked for its row only without one. On true,
    // the answer not given is -1, so callers can test sk first. On false the step is already
    // scheduled again, and the caller must return at once.
    sk = Softkey::getResult();
    const MenuItem* itm = sk < 0 && bm ? bm->getResultItem() : nullptr;
    row = itm ? itm->getCd() : -1;
    if (sk >= 0 || itm) return true;
    if (bm) bm->startCd(cd);
    waitMenu(step, name);
    return false;
}

const std::string& ThreadEdit::rowVar(const char* key) const {
    // Fields are numbered by row within the page: with row 2 chosen, "no" reads "no2". ixRow is
    // set in procList, so this is meaningful only after a row was chosen.
    return NetReply::varOf(ThreadNet::varDungList, key + str(ixRow));
}

// ---- Sort screen -------------------------------------------------------------------------------

void ThreadEdit::close() {
    // Undoes the hiding done when browsing or rating starts. Every way out of those two goes
    // through here; leaving by finish alone would keep the map hidden.
    if (Main::eveMap) Main::eveMap->setVisible(true);
    finish();
}

void ThreadEdit::startBrowse() {
    // The screens cover the map; it comes back when they close.
    if (Main::eveMap) Main::eveMap->setVisible(false);
    nowPg = 0;
    posOrd = 0;
    for (int j = 0; j < 10; ++j)
        if (Main::getVal(NO_VAL_ORD + j) == 0) {
            posOrd = j;
            break;
        }
    procOrd();
}

void ThreadEdit::procOrd() {
    // This screen is also reached from later pages and after each sort choice, so the page goes
    // back to the first and the menu is built anew with the current ranks.
    nowPg = 0;
    Layer::repaintAll();
    std::vector<int> keys;
    for (int k = 0; k < SUU_ORD; ++k) keys.push_back(k);
    menuOrd
        .openDrawn(keys, CD_ORD, {.x = 0, .y = 0, .w = Game::SCR_W, .h = SUU_ORD * H_ROW + 2 * Main::H_WAKU},
                   posOrd)
        .startCd(CD_ORD);
    if (Main::getVal(NO_VAL_OWN) == 1) SceneEvent::paintText(Game::getString("edchk0"));
    Softkey::push(Game::getString("modoru"), Game::getString("kettei"));
    waitMenu(&ThreadEdit::procOrd1, "procOrd1");
}

void ThreadEdit::procOrd1() {
    int sk = -1, key = -1;
    if (!choiceOf(menuOrd, CD_ORD, &ThreadEdit::procOrd1, "procOrd1", sk, key)) return;
    // Menu, soft keys and text go before the branches, since each one leads to another screen or
    // rebuilds this one.
    menuOrd.drop();
    Softkey::pop();
    SceneEvent::stopText();
    if (sk == 0) {
        close();
        return;
    }
    if (sk == 1) {
        nowPg = 0;
        search();
        return;
    }
    chooseOrd(key);
    // The cursor stays on the row just chosen, so choosing it again simply reverses its direction.
    posOrd = key;
    procOrd();
}

// ---- List --------------------------------------------------------------------------------------

void ThreadEdit::search() {
    // A new page starts with the cursor at the top; only reopening the same page keeps the
    // position.
    posMenuPal = 0;
    ThreadNet::pgList = nowPg;
    Layer::repaintAll();
    runNet(ThreadNet::MODE_DUNG_LIST, [this](int res) { search2(res); });
}

void ThreadEdit::search2(int res) {
    if (res < 0) {
        close();
        return;
    }
    const auto& list = ThreadNet::varDungList;
    // A missing or malformed count becomes 0 and a larger one is cut to a page, so no more rows
    // are shown than a page holds.
    suu = std::clamp(NetReply::toInt(NetReply::varOf(list, "suuRow")).value_or(0), 0, ThreadNet::SUU_LIST);
    if (suu == 0) {
        // Going past the last page also ends here; the message differs from that of an empty first
        // page, but both lead back to the sort keys.
        say(Game::getString(nowPg == 0 ? "ederr13" : "ederr14"), [this] { procOrd(); });
        return;
    }
    const std::string& keika = NetReply::varOf(list, "keika");
    const bool inForce = isReplayWait(keika);
    // The flag remembers that the wait was announced, so turning pages does not repeat the
    // message, and the end of the wait is announced once in turn. The number can be dereferenced
    // because isReplayWait is true only if it parsed.
    if (inForce && !sumiMsgReplay) {
        sumiMsgReplay = true;
        say(Game::getString("ederr15", {HOUR_REPLAY, *NetReply::toInt(keika)}), [this] { showList(); });
        return;
    }
    if (!inForce && sumiMsgReplay) {
        sumiMsgReplay = false;
        say(Game::getString("ederr16", {HOUR_REPLAY}), [this] { showList(); });
        return;
    }
    showList();
}

void ThreadEdit::showList() {
    Layer::repaintAll();
    // The codes 0 to suu - 1 come back from choiceOf as the row and then select the reply's fields
    // through rowVar.
    std::vector<int> rows;
    for (int i = 0; i < suu; ++i) rows.push_back(i);
    menuDung
        .openDrawn(rows, CD_LIST, {.x = 0, .y = 0, .w = Game::SCR_W, .h = Game::SCR_H, .rows = 3}, posMenuPal)
        .startCd(CD_LIST);
    Softkey::push(Game::getString("modoru"), Game::getString("next2"));
    waitList();
}

void ThreadEdit::waitList() {
    waitMenu(&ThreadEdit::procList, "procList");
}

void ThreadEdit::procList() {
    int sk = -1, row = -1;
    if (!choiceOf(menuDung, CD_LIST, &ThreadEdit::procList, "procList", sk, row)) return;
    if (sk == 0 || sk == 1) {
        menuDung.drop();
        Softkey::pop();
        if (sk == 0) {
            procOrd();
            return;
        }
        ++nowPg;
        search();
        return;
    }
    ixRow = row;
    // The position is kept for reopenList. The menu is only paused, so it stays open behind the
    // question until reopenList or download2 drops it.
    posMenuPal = menuDung->getPos();
    ThreadNet::noDung = NetReply::toInt(rowVar("no")).value_or(0);
    menuDung->pause(0);
    askPlay();
}

void ThreadEdit::reopenList() {
    // Rebuilds the page from the reply already held, without a new request.
    menuDung.drop();
    Softkey::pop();
    showList();
}

// ---- The play question -------------------------------------------------------------------------

void ThreadEdit::askPlay() {
    // The order decides the question: the wait is looked at only for rows that neither have auth
    // "1" nor are rated with kari other than "1". Without a wait the player chooses the kind of
    // play.
    if (rowVar("auth") == "1") {
        confPlay("edcnf3", false);
        return;
    }
    if (rowVar("kari") != "1" && !rowVar("hyouka").empty()) {
        confPlay("edcnf4", false);
        return;
    }
    if (!isReplayWait(NetReply::varOf(ThreadNet::varDungList, "keika"))) {
        choosePlay();
        return;
    }
    // This build plays rewarded videos, so the video is always offered here.
    confPlay("edcnf5", true);
}

void ThreadEdit::confPlay(const char* key, bool movie) {
    SceneThread::startMenuConfirm(Game::getString(key));
    // Tells confPlay1 whether an extra pair of soft keys was pushed, so that it pops exactly what
    // was pushed here.
    withMovie = movie;
    if (movie) Softkey::push(Game::getString("movie"), std::nullopt);
    wait();
    NEXT(confPlay1);
}

void ThreadEdit::confPlay1() {
    int sk = -1;
    if (withMovie) {
        // The key has to be read before its pair is popped. The question is then stopped in either
        // case, even when the key was the answer.
        sk = Softkey::getResult();
        Softkey::pop();
    }
    const int answer = SceneThread::stopMenuConfirm();
    if (sk == 0) {
        confReward(Game::getString("rewardTime"), [this](int res) { afterReward(res); });
        return;
    }
    if (answer == 0) {
        // A wait in force does not set the trial flag here; readDung picks the trial mode itself
        // from the reply's keika.
        ThreadNet::isKari = false;
        download();
        return;
    }
    reopenList();
}

void ThreadEdit::afterReward(int res) {
    if (res != 1) {
        reopenList();
        return;
    }
    // With the flag set isReplayWait is false, so asking again leads past the video offer. The
    // announcement flag is cleared because the end of the wait is told right here, and the next
    // search would otherwise tell it again.
    Main::setFlg(FLG_REPLAY_FREE, true);
    sumiMsgReplay = false;
    say(Game::getString("ederr16", {HOUR_REPLAY}), [this] { askPlay(); });
}

void ThreadEdit::choosePlay() {
    Main::noItmPaint = 1;
    Main::spr->del();
    Main::spr->init(0, Y_PLAY_PANEL, Game::SCR_W, Y_PLAY_MENU - Y_PLAY_PANEL);
    Main::spr->startCd(CD_PLAY);
    // The cursor starts on the second entry, the trial play that choosePlay1 recognises by code 1.
    menuPlay
        .open({.texts = {Game::getString("ed15"), Game::getString("ed18")},
               .view = {.x = 0, .y = Y_PLAY_MENU, .w = Game::SCR_W, .h = H_PLAY_MENU, .columns = 2},
               .pos = 1})
        .startCd(CD_PLAY);
    Softkey::push(Game::getString("modoru"), std::nullopt);
    waitMenu(&ThreadEdit::choosePlay1, "choosePlay1");
}

void ThreadEdit::choosePlay1() {
    int sk = -1, code = -1;
    if (!choiceOf(menuPlay, CD_PLAY, &ThreadEdit::choosePlay1, "choosePlay1", sk, code)) return;
    // After a soft key the code is -1, so this is false and the back key returns before it is
    // used.
    const bool kari = code == 1;
    menuPlay.drop();
    Softkey::pop();
    Main::spr->del();
    if (sk == 0) {
        reopenList();
        return;
    }
    ThreadNet::isKari = kari;
    download();
}

// ---- Download ----------------------------------------------------------------------------------

void ThreadEdit::download() {
    runNet(ThreadNet::MODE_DUNG_GET, [this](int res) {
        if (res < 0) {
            reopenList();
            return;
        }
        download2();
    });
}

void ThreadEdit::download2() {
    Main::addLog("dung" + str(ThreadNet::noDung));
    std::string why;
    // The download is checked as a separate model and handed over only if sound, so a refused one
    // leaves the current model in place. The player sees a general message, the exact reason goes
    // to the log.
    auto ed = readDung(ThreadNet::varDungGet, ThreadNet::isKari,
                       NetReply::cleanText(rowVar("name"), Main::LEN_PNM), why);
    if (!ed) {
        Main::log("<ThreadEdit#download2> refused: " + why);
        say(Game::getString("dungBad"), [this] { reopenList(); });
        return;
    }
    setModel(std::move(ed));
    // A full play uses up the lifted wait, a trial does not. This must follow readDung, which
    // reads the flag: cleared earlier, a wait still in the reply would turn the full play into a
    // trial.
    if (!ThreadNet::isKari) Main::setFlg(FLG_REPLAY_FREE, false);
    menuDung.drop();
    Softkey::pop();
    if (SceneMain::snField) SceneMain::snField->setResult(RES_ED_DUNG);
    Main::setFlg(FLG_RATE, true);
    // The mode is read from the registry, since ed gave up the model in setModel.
    Main::log("<ThreadEdit#download2> mode=" + str(Main::editor->getMode()));
    close();
}

// ---- Rating ------------------------------------------------------------------------------------

void ThreadEdit::startRate() {
    if (Main::eveMap) Main::eveMap->setVisible(false);
    const auto& g = ThreadNet::varDungGet;
    // Nothing downloaded in this run (a restart while the rating was due): nothing to rate.
    if (g.empty()) {
        Main::log("<ThreadEdit#startRate> no download held");
        close();
        return;
    }
    const std::string& hy = NetReply::varOf(g, "hyouka");
    const auto rated = NetReply::toInt(hy);
    // A rating of 0 or more means it was already given; an empty one does not parse and lets the
    // question go on.
    if ((rated && *rated >= 0) || NetReply::varOf(g, "auth") == "1") {
        close();
        return;
    }
    // This empty pair covers the keys while the text is read; rate1 pops it before pushing its
    // own.
    Softkey::push(std::nullopt, std::nullopt);
    SceneThread::startText(Game::getString("edmsg7"));
    wait();
    NEXT(rate1);
}

void ThreadEdit::rate1() {
    Softkey::pop();
    // Read once, the request stays in the window over the choice.
    SceneEvent::paintText(Game::getString("edmsg7"));
    std::vector<std::string> rows;
    // The row number is the rating sent, so a missing string leaves its part blank instead of
    // dropping the row. The cursor starts on 2, the middle of 0 to 4.
    for (int r = 0; r < 5; ++r)
        rows.push_back(Game::getStrAry("EX_MUZU", r).value_or("") + " " +
                       Game::getStrAry("STR_MUZU", r).value_or(""));
    const int n = static_cast<int>(rows.size());
    menuRate
        .open({.texts = rows,
               .view = {.x = 0, .y = 0, .w = Game::SCR_W, .h = n * H_ROW + 2 * Main::H_WAKU},
               .pos = 2})
        .start();
    Softkey::push(Game::getString("modoru"), std::nullopt);
    waitMenu(&ThreadEdit::rate2, "rate2");
}

void ThreadEdit::rate2() {
    int sk = -1, r = -1;
    if (!choiceOf(menuRate, 0, &ThreadEdit::rate2, "rate2", sk, r)) return;
    if (sk == 0) {
        menuRate.drop();
        Softkey::pop();
        SceneEvent::stopText();
        close();
        return;
    }
    ThreadNet::hyouka = r;
    // The paused menu stays up while the rating is sent; the continuation drops it and its soft
    // keys whether the request worked or not. A failure closes without a message.
    menuRate->pause(0);
    runNet(ThreadNet::MODE_DUNG_HYOUKA, [this](int res) {
        menuRate.drop();
        Softkey::pop();
        if (res < 0) {
            SceneEvent::stopText();
            close();
            return;
        }
        say(Game::getString("edmsg8"), [this] { close(); });
    });
}

}  // namespace orv
