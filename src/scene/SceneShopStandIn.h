#pragma once
#include "Bamen.h"

namespace orv {

class ScrCmnd;

// Stands in for the shop: it offers one piece of the first good at its price with a yes/no question
// and ends; the sell list sells nothing. Result 1 when the piece was bought, else 0.
class SceneShopStandIn : public Bamen {
public:
    ORV_CLASS(SceneShopStandIn)
    // cmnd's operand 1 counts the goods, operands 2 on are their item numbers.
    void initShop(ScrCmnd* cmnd) { cmndShop = cmnd; }
    // At the buy-or-sell choice.
    void start() override;
    // 100 the buy list, 200 the sell list.
    void startPhase(int entry);
    int getEntry() const { return phase0; }

protected:
    bool update() override;

private:
    ScrCmnd* cmndShop = nullptr;
    int phase0 = 0;
    int noItm = -1;
    int price = 0;
};

}  // namespace orv
