#pragma once
// The shop: goods that the script lists are bought, anything held with a price is sold. The result
// is a bit set: 1 something was bought, 2 something was sold.
#include <memory>
#include <vector>

#include "Bamen.h"
#include "task/MenuLease.h"

namespace orv {

class LayerMenu;
class LayerMenuText;
class SceneThread;
class ScrCmnd;
class TaskMenuNormal;

class SceneShop : public Bamen {
public:
    ORV_CLASS(SceneShop)
    static constexpr int ENTRY_ALL = 0, ENTRY_BUY = 100, ENTRY_SELL = 200;
    static constexpr int CD_BUY = 3100, CD_SELL = 3200, CD_SUU = 3150;
    static constexpr int SUU_ROW = 256, ROWS_PAGE = 6;
    static constexpr int RES_BUY = 1, RES_SELL = 2;
    // Layout: the count line, the list under it, the description box at the bottom.
    static constexpr int H_TOP = 20, Y_LIST = 20, H_ROW = 24, Y_BOX = 172;

    SceneShop();
    ~SceneShop() override;

    // cmnd's operand 1 counts the goods, operands 2 on are their item numbers.
    void initShop(ScrCmnd* cmnd) { cmndShop = cmnd; }
    // At the buy-or-sell choice.
    void start() override;
    // ENTRY_BUY the goods list, ENTRY_SELL the sell list; backing out of it ends the shop.
    void startPhase(int entry);
    int getEntry() const { return phase0; }

    // What is shown now (null otherwise), for the screens' tests.
    TaskMenuNormal* getMenuChoice() const { return menuChoice.get(); }
    TaskMenuNormal* getMenuItem() const { return itemOn ? menuItem.get() : nullptr; }
    TaskMenuNormal* getMenuSuu() const { return suuOn ? menuSuu.get() : nullptr; }
    SceneThread* getSub() const { return snSub.get(); }

protected:
    bool update() override;

private:
    bool wait(int next);
    // Goes on with phase next in this frame.
    bool go(int next);
    bool runSub(int next);
    void releaseChoice();
    void startChoice();
    bool updateChoice();
    void openList(bool sell);
    void closeList();
    void fillGoods();
    void fillSell(int pos);
    void restartList();
    bool backFromList();
    bool updateGoods();
    bool updateSell();
    void openSuu(bool buy, int max);
    void closeSuu();
    bool updateSuu(bool buy);
    // A message with the soft keys blanked; once read, the screen is redrawn and next follows.
    bool message(const std::string& text, int next);
    bool afterMessage();
    void addResult(int bit);

    ScrCmnd* cmndShop = nullptr;
    int phase0 = ENTRY_ALL;
    int noItm = -1;
    int phaseAfterMsg = 0;
    // The sell list's order, fixed when the list opens.
    std::vector<int> sellOrder;
    MenuLease menuChoice;
    std::unique_ptr<TaskMenuNormal> menuItem;
    std::unique_ptr<LayerMenu> sprItem;
    bool itemOn = false;
    std::unique_ptr<TaskMenuNormal> menuSuu;
    std::unique_ptr<LayerMenuText> sprSuu;
    bool suuOn = false;
    std::unique_ptr<SceneThread> snSub;
};

}  // namespace orv
