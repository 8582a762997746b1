/*
 * Drives the title scene as a chain of numbered phases, with update running the current one. A
 * phase hands over with waitPhase, which stops until the next frame, or with goPhase, which
 * carries on at once. Row menus share one static lease, and the phase after such a menu checks
 * answered before it reads the pick. Loading, name entry, saves and downloads run as threads
 * inside snSub. After play the chain returns to the title menu or shows the end screen, from which
 * it can start over at makeGame.
 */
#include "scene/SceneMain.h"

#include <algorithm>

#include "Bitmap.h"
#include "BuiltinImages.h"
#include "Env.h"
#include "Game.h"
#include "HostApi.h"
#include "ImageCodec.h"
#include "JGraphics.h"
#include "Layer.h"
#include "Main.h"
#include "Orvel.h"
#include "Softkey.h"
#include "layer/LayerImg.h"
#include "layer/LayerMenuText.h"
#include "scene/SceneEvent.h"
#include "scene/SceneField.h"
#include "scene/SceneThread.h"
#include "scene/ThreadFriend.h"
#include "scene/ThreadLoad.h"
#include "scene/ThreadName.h"
#include "scene/ThreadNet.h"
#include "scene/ThreadSave.h"
#include "task/TaskLoad.h"
#include "task/TaskMenu.h"
#include "task/TaskMenuNormal.h"

namespace orv {
namespace {

HostApi* host() {
    return Game::getHostApi();
}

void bar(int frames, const std::string& text) {
    if (!Main::taskLoad) return;
    Main::taskLoad->init(frames, text);
    Main::taskLoad->start();
}

void stopBar() {
    if (Main::taskLoad) Main::taskLoad->stop();
}

// The title's menu texts and their picks.
enum TitleItem { NEW_GAME, CONTINUE, NETKARA };

// Picks in the order of the rows shown: phase 122 or 130 fills it and chooseTitle uses the menu
// result as an index. Row 1 is CONTINUE with a save and NETKARA without one.
std::vector<TitleItem> titleItems;

// The logo's pictures and its lettering layer, made with the logo.
std::shared_ptr<plat::Bitmap> picLogo, picLetters;
std::unique_ptr<LayerImg> sprLetters;

}  // namespace

std::unique_ptr<LayerImg> SceneMain::sprLogo;

SceneMain::SceneMain() : Bamen(true), snSub(std::make_unique<SceneThread>()) {}

SceneMain::~SceneMain() {
    // menu is static and outlives the scene, so it has to be given back here.
    menu.drop();
}

void SceneMain::clearStatics() {
    snField = nullptr;
    menu.reset();
    sprLetters.reset();
    sprLogo.reset();
    // The layers reset above were given raw pointers to these bitmaps, so the bitmaps go last.
    picLogo.reset();
    picLetters.reset();
    flgNetData = false;
}

bool SceneMain::okLang() {
    const std::string l = Game::getLang();
    return l == "ja" || l == "en" || l == "zh" || l == "zht" || l == "id";
}

Bamen* SceneMain::makeField() {
    return SceneField::make();
}

bool SceneMain::waitPhase(int next) {
    phase = next;
    return true;
}

// For goPhase(100) the phase is stored as 99, and the scene step then makes it 100.
bool SceneMain::goPhase(int next) {
    // The scene step moves one phase on after a false answer.
    phase = next - 1;
    return false;
}

// Callers return waitPhase right after this, and that phase looks at what the thread left, such as
// snSub's result in 602.
void SceneMain::startSub(std::shared_ptr<plat::co::Thread> t) {
    snSub->init(std::move(t));
    snSub->start();
}

void SceneMain::makeLogo() {
    plat::ImageCodec* codec = plat::env().image;
    std::optional<plat::Bitmap> logo = codec ? codec->decode(builtinPng("ImageLogo")) : std::nullopt;
    // Without a codec or a readable picture sprLogo stays null, which phase 90 tests for.
    if (!logo) return;
    picLogo = std::make_shared<plat::Bitmap>(Main::getBitmapDataZoom(*logo));
    const std::string l = Game::getLang();
    const bool own = l == "ja" || l == "zh" || l == "zht" || l == "es";
    std::optional<plat::Bitmap> lt = codec->decode(builtinPng("ImageLogo_" + (own ? l : std::string("en"))));
    picLetters = lt ? std::make_shared<plat::Bitmap>(Main::getBitmapDataZoom(*lt)) : nullptr;
    // Size is read from the decoded picture, not from its zoomed copy, so the layer is placed in
    // SCR_W by SCR_H coordinates. Half of the space left over on each axis centres it.
    const int w = logo->width(), h = logo->height();
    sprLogo = std::make_unique<LayerImg>();
    sprLogo->init((Game::SCR_W - w) >> 1, (Game::SCR_H - h) >> 1, w, h);
    sprLogo->setImgSrc(picLogo.get());
    if (picLetters) {
        sprLetters = std::make_unique<LayerImg>();
        sprLetters->init(0, 0, w, h);
        sprLetters->setImgSrc(picLetters.get());
        sprLogo->makeChilds(1);
        sprLogo->addChild(sprLetters.get(), 0);
    }
    sprLogo->start();
}

// Pauses the scene until there is an answer. The next phase must read the result before
// releaseMenu drops the lease.
void SceneMain::startMenu(const std::vector<std::string>& texts, int x, int y, int w, int h, int pos) {
    menu.open({.texts = texts, .view = {.x = x, .y = y, .w = w, .h = h}, .pos = pos}).start();
    setPause(true);
}

void SceneMain::releaseMenu() {
    menu.drop();
}

bool SceneMain::answered() {
    // A negative result means no answer yet. A soft key is enough on its own, so phases that offer
    // keys look at the Softkey result to tell which of the two it was.
    if ((menu && menu->getResult() >= 0) || Softkey::getResult() >= 0) return true;
    setPause(true);
    return false;
}

// The doubled backslashes leave \C and \n in the string as codes for the text display. Only
// difficulties 0 and 1 are explained here, while the menu in phase 604 lists four.
std::string SceneMain::getNanidoEx() const {
    auto nm = [](int k) { return Game::getStrAry("NM_EASY", k).value_or(""); };
    return "\\C[6]" + Game::getString("muzuhead") + "\\C[14]" + "\\n \\C[15]" + nm(0) +
           "\\C[14]:" + Game::getString("muzu0ex2") + "\\n \\C[15]" + nm(1) +
           "\\C[14]:" + Game::getString("muzu1ex2") + "\\n" + Game::getString("nanidoNotice");
}

// Phases 0 to 85 are start-up, 76 to 79 the start screen, 90 to 140 the title menu, 500 to 609 the
// questions before play, and 610 to 622 the end. Numbers are labels, not an order: 73 leads back
// to 60 and 85 to 76.
bool SceneMain::update() {
    switch (phase) {
        case 0:
            Main::fadein(10, true);
            return waitPhase(20);
        case 20:
            Game::changeMuki(host(), PTN_TATE);
            bar(20, "Checking data...");
            Main::loadConfig();
            if (HostApi* h = host()) h->readyAd(Game::getLang());
            return waitPhase(22);
        case 22:
            makeLogo();
            bar(30, "Loading config...");
            Main::loadInf();
            if (!Main::existSave) Main::initSave();
            return waitPhase(71);
        case 71:
            // A first start has neither save data nor a config. The flag turns on the sound
            // question, the NO_SE_FIRST sound and the layout explanation. It is taken before
            // makeGame, which writes a missing config.
            flgFirst = !Main::existSave && !Main::existConfig;
            cntWaitLoop = MAX_WAIT_LOOP;
            startSub(std::make_shared<ThreadLoad>(this));
            return waitPhase(72);
        case 72:
            // cntWaitLoop was set to MAX_WAIT_LOOP, which is 1, in phase 71. The number is 1 + 1 -
            // 1 = 1, so the text reads "Loading ads1...".
            bar(100, "Loading ads" + std::to_string(MAX_WAIT_LOOP + 1 - cntWaitLoop) + "...");
            cntWaitAds = WAIT_ADS;
            return waitPhase(73);
        case 73: {
            HostApi* h = host();
            // The wait has a limit: from 130 the first call leaves 129 and stays, and the 130th
            // leaves 0 and goes on even if ads are still loading. With no host or nothing loading,
            // the counter is not touched.
            if (h && h->isLoadingAds() && --cntWaitAds > 0) return true;
            stopBar();
            Layer::repaintAll();
            return waitPhase(60);
        }
        case 60:
            stopBar();
            Layer::repaintAll();
            if (Main::ptnHaichi == PTN_TATE) return goPhase(75);
            if (Main::skipConfPtn) return goPhase(70);
            Game::stopPr();
            SceneThread::startMenuConfirm(Game::getString("mukiCnf0"));
            return waitPhase(61);
        case 61: {
            const int answer = SceneThread::stopMenuConfirm();
            // Answer 0 keeps the chosen layout and applies it in phase 70. Otherwise PTN_TATE
            // replaces it, and 70 is skipped because start-up already runs in that layout.
            if (answer == 0) return goPhase(70);
            Main::ptnHaichi = PTN_TATE;
            Layer::repaintAll();
            return goPhase(75);
        }
        case 70:
            flgFirst = !Main::existSave && !Main::existConfig;
            bar(10, "Screen orientation...");
            if (Game::changeMuki(host(), Main::ptnHaichi) == 2) setPause(true);
            return waitPhase(65);
        case 65:
            if (Main::ptnHaichi == PTN_TATE || Main::skipConfPtn) return goPhase(75);
            SceneThread::startMenuConfirm(Game::getString("mukiCnf1"))->setPos(1);
            return waitPhase(66);
        case 66: {
            const int answer = SceneThread::stopMenuConfirm();
            if (answer == 0) {
                Main::skipConfPtn = true;
                Main::saveConfig();
            }
            Layer::repaintAll();
            return goPhase(75);
        }
        case 75:
            if (Main::game && Main::game->getGrp()) Main::game->getGrp()->resetFont();
            ngFont = true;
            return goPhase(80);
        case 80:
            startSub(std::make_shared<ThreadLoad>(this, false, nullptr, true));
            return waitPhase(85);
        case 85:
            ngFont = false;
            return goPhase(76);
        case 76:
            return makeGame();
        case 78: {
            if (!answered()) return true;
            // Read before the pop, which takes the key set away. Key 1 is the "end" label pushed
            // in makeGame; the other key and the menu row both lead to the title.
            const int soft = Softkey::getResult();
            Softkey::pop();
            releaseMenu();
            Layer::repaintAll();
            return goPhase(soft == 1 ? 620 : 90);
        }
        case 79: {
            const int answer = SceneThread::stopMenuConfirm();
            Layer::repaintAll();
            if (answer == 0) {
                // The loader reads the string table again.
                Game::xmlStrings.reset();
                return waitPhase(0);
            }
            return goPhase(613);
        }
        case 90:
            if (sprLogo) sprLogo->del();
            Layer::repaintAll();
            Game::stopPr();
            if (Main::game) Main::game->clearColTran();
            return goPhase(100);
        case 100:
            Main::initGame();
            // Holds phase 101 for one extra frame: its first call leaves 1 and waits, its second
            // leaves 0 and goes on.
            cntFrame = 2;
            return waitPhase(101);
        case 101:
            if (--cntFrame > 0) return true;
            return goPhase(120);
        case 120:
            return goPhase(Main::existSave ? 130 : 122);
        case 122:
        case 130: {
            const bool ari = phase == 130;
            titleItems = ari ? std::vector<TitleItem>{NEW_GAME, CONTINUE, NETKARA}
                             : std::vector<TitleItem>{NEW_GAME, NETKARA};
            std::vector<std::string> texts;
            for (TitleItem t : titleItems)
                texts.push_back(Game::getString(t == NEW_GAME   ? "newgame"
                                                : t == CONTINUE ? "continue"
                                                                : "netkara"));
            // The height follows the rows: 10 + 20 * 3 = 70 with a save, 50 without. With a save
            // the cursor starts on CONTINUE.
            startMenu(texts, 60, 150, 120, 10 + 20 * static_cast<int>(texts.size()), ari ? 1 : 0);
            return waitPhase(ari ? 132 : 123);
        }
        case 123:
        case 132:
            return chooseTitle();
        case 124:
        case 140:
            // The phase number remembers which title menu began the download, so a negative result
            // goes back to the same one: 140 to 130, 124 to 122.
            if (snSub->getResult() < 0) {
                Layer::repaintAll();
                return goPhase(phase == 140 ? 130 : 122);
            }
            flgNetData = true;
            Main::posSave = -1;
            return goPhase(600);
        case 134: {
            // needEnd sends the player back to the title, so it is read before the thread is let
            // go.
            const bool back = !thSave || thSave->needEnd;
            thSave.reset();
            if (back) {
                Layer::repaintAll();
                return goPhase(130);
            }
            return goPhase(600);
        }
        case 500:
            Main::initGame();
            Layer::repaintAll();
            if (!flgFirst) return goPhase(520);
            startMenu({Game::getString("soundari"), Game::getString("soundnashi")}, 60, 80, 120, 50);
            if (okLang()) SceneEvent::paintText(Game::getString("soundex"));
            return waitPhase(502);
        case 502: {
            if (!answered()) return true;
            // Read before releaseMenu drops the menu. Row 0 is the choice with sound.
            const int r = menu->getResult();
            SceneEvent::stopText();
            releaseMenu();
            Main::setFlgSound(r == 0);
            return goPhase(520);
        }
        case 520:
            Layer::repaintAll();
            if (Main::flgSound && !Game::loadedSound) {
                startSub(std::make_shared<ThreadLoad>(this, true));
                return waitPhase(600);
            }
            return goPhase(600);
        case 600:
            if (flgFirst) Main::playSe(NO_SE_FIRST);
            if (!Main::playerNm.empty()) return goPhase(608);
            Main::playerNm = Game::getString("nmmst");
            {
                auto th =
                    std::make_shared<ThreadName>(Main::playerNm, Main::LEN_PNM, Game::getString("nmsjk"));
                th->init(1);
                startSub(th);
            }
            return waitPhase(602);
        case 602: {
            // Result 0 returns to the title and -1 goes on without a name, with playerChr 9 if
            // none is set. Both take back the default name from phase 600, because 600 treats a
            // name that is not empty as already given.
            const int r = snSub->getResult();
            if (r == 0) {
                Main::playerNm.clear();
                Layer::repaintAll();
                return goPhase(100);
            }
            if (r == -1) {
                Main::playerNm.clear();
                if (Main::playerChr < 0) Main::playerChr = 9;
            }
            return goPhase(603);
        }
        case 603:
            // -1 marks the question as not asked, so phase 606 neither releases a menu nor changes
            // easyHard.
            rowNanido = -1;
            if (Main::easyHard >= 0) return goPhase(606);
            Layer::repaintAll();
            SceneThread::startText(getNanidoEx());
            return waitPhase(604);
        case 604: {
            std::vector<std::string> rows;
            for (int k = 0; k < 4; ++k)
                rows.push_back(Game::getString("nanidoStar") + Game::getStrAry("NM_EASY", k).value_or("") +
                               ":" + Game::getString("muzu" + std::to_string(k) + "ex"));
            startMenu(rows, 0, 0, Game::SCR_W, 90);
            return waitPhase(605);
        }
        case 605:
            if (!answered()) return true;
            SceneEvent::stopText();
            rowNanido = menu->getResult();
            // Row 0 is taken as it is; harder rows are confirmed first, with the cursor on 1. The
            // difficulty menu stays open under the question until 606 or 607 releases it.
            if (rowNanido != 0) {
                SceneThread::startMenuConfirm(Game::getString("confHard"))->setPos(1);
                return waitPhase(607);
            }
            return goPhase(606);
        case 606:
            if (rowNanido >= 0) {
                releaseMenu();
                Main::easyHard = rowNanido;
            }
            if (okLang() && flgFirst && !(Main::game && Main::game->isTablet())) {
                SceneThread::startText(Game::getString("mukiex"));
                return waitPhase(608);
            }
            return goPhase(608);
        case 607: {
            const int answer = SceneThread::stopMenuConfirm();
            if (answer == 0) return goPhase(606);
            releaseMenu();
            return goPhase(603);
        }
        case 608:
            SceneEvent::stopText();
            if (Main::needEnd) {
                Layer::repaintAll();
                return goPhase(613);
            }
            if (Orvel::fid) {
                startSub(std::make_shared<ThreadFriend>(snSub.get(), 0));
                return waitPhase(609);
            }
            return goPhase(609);
        case 609:
            if (Main::getVal(NO_VAL_DROP_UP) > 0) Main::startDropUpPlay();
            if (!snField) snField = makeField();
            // Reset before the field starts, because 610 reads it: 0 leads to the end screen,
            // anything else to the title.
            result = -1;
            snField->start();
            Main::fadein(20, false);
            return waitPhase(610);
        case 610:
            return goPhase(result == 0 ? 613 : 100);
        case 613:
            // Not every way here leaves a key set behind, as after the retry question in phase 79,
            // so the count is tested first.
            if (Softkey::getSuu() > 0) Softkey::pop();
            SceneField::chrControl = nullptr;
            Main::stopBgm();
            Game::startPr();
            return goPhase(620);
        case 620:
            SceneEvent::stopText();
            if (HostApi* h = host()) h->setBackActive(true);
            startMenu({Game::getString("restart")}, 60, 180, 120, 30);
            Softkey::push(Game::getString("end"), Game::getString("HELP"));
            return waitPhase(622);
        case 622:
            return answerUpdate();
        case 999:
            return true;
    }
    // A number without a case ends here and counts up by one until a case takes it.
    return false;
}

// The tables loaded: the play state made and the start menu shown, or the retry question.
bool SceneMain::makeGame() {
    if (!Main::makes()) {
        Game::stopPr();
        const std::string retry = "Retry", end = "End";
        SceneThread::startMenuConfirm("Memory Error!\\nDo you retry?", &retry, &end);
        return waitPhase(79);
    }
    // A game whose dungeon gate is missing is refused here, not at the first defeat.
    Main::checkEdBack();
    // The tables are loaded now; the title menu counts what this finds.
    Main::repairInf();
    Game::startPr();
    snField = makeField();
    if (HostApi* h = host()) h->setBackActive(false);
    if (!Main::existConfig) Main::saveConfig();
    startMenu({Game::getString("compload")}, 60, 180, 120, 30);
    Softkey::push(Game::getString("kaishi"), Game::getString("end"));
    return waitPhase(78);
}

// An entry of the title menu taken.
bool SceneMain::chooseTitle() {
    if (!answered()) return true;
    const bool ari = phase == 132;
    const int r = menu->getResult();
    releaseMenu();
    const TitleItem t = titleItems.at(static_cast<size_t>(r));
    if (t == NEW_GAME) {
        Main::posSave = -1;
        return goPhase(500);
    }
    if (t == NETKARA) {
        auto net = std::make_shared<ThreadNet>();
        net->init(ThreadNet::MODE_DOWNLOAD);
        startSub(net);
        return waitPhase(ari ? 140 : 124);
    }
    // Kept in a member as well as in snSub, because phase 134 asks it for needEnd.
    thSave = std::make_shared<ThreadSave>(snSub.get());
    thSave->init(0);
    startSub(thSave);
    return waitPhase(134);
}

// The update notice answered: the market, the end, or play.
bool SceneMain::answerUpdate() {
    if (!answered()) return true;
    const int soft = Softkey::getResult();
    // Key 1 opens the market and stays in this phase. The menu is started again and the keys are
    // reset, so the old press does not count as a new answer.
    if (soft == 1) {
        if (HostApi* h = host()) h->goMarket(Game::getLang());
        menu->start();
        Softkey::reset();
        setPause(true);
        return true;
    }
    Softkey::pop();
    releaseMenu();
    Layer::repaintAll();
    Game::stopPr();
    if (soft == 0) {
        if (HostApi* h = host()) h->endApp();
        return waitPhase(999);
    }
    flgFirst = false;
    Game::startPr();
    return goPhase(76);
}

}  // namespace orv
