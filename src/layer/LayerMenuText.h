#pragma once
// A menu window that draws one text per item itself: yes and no, script choices, title menus.
#include <string>
#include <vector>

#include "layer/LayerMenu.h"

namespace orv {

class LayerMenuText : public LayerMenu {
public:
    ORV_CLASS(LayerMenuText)
    explicit LayerMenuText(int suuItem);

    // Places the layer and forgets every text and the alignment.
    void init(int x, int y, int w, int h) override;
    // The next item's text, in white. The store grows past the count given at construction.
    void addMoji(const std::string& str);
    void addMojis(const std::vector<std::string>& ary);
    // Replacements of a text that was never added are ignored.
    void setMoji(int ix, const std::string& str);
    void setCol(int ix, int col);
    void setCols(const std::vector<int>& ary);
    // 0 left, 1 right, 2 centred.
    void setAlign(int val) { align = val; }
    int getSuuMoji() const { return ixMoji; }
    const std::string& getMoji(int ix) const;

protected:
    void paintStr2(JGraphics* grp, int pos, bool restore) override;
    void paintStrSub(JGraphics* grp, int x, int y, int pos, MenuItem* itm) override;

private:
    std::vector<std::string> mojis;
    std::vector<int> cols;
    int ixMoji = 0;
    int align = 0;
};

}  // namespace orv
