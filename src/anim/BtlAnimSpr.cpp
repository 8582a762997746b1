#include "anim/BtlAnimSpr.h"

#include "anim/BtlAnim.h"

namespace orv {

void BtlAnimSpr::init(int ixFile_, int no_, int dx_, int dy_, const BtlAnim& anim) {
    ixFile = ixFile_;
    no = no_;
    dx = dx_;
    dy = dy_;
    const int n = anim.getSuuYoko(ixFile);
    if (n <= 0) {
        sx = sy = 0;
        return;
    }
    // floor(no / n), also for a negative cell number.
    int row = no / n, col = no % n;
    if (col < 0) {
        col += n;
        --row;
    }
    sx = col * anim.getNx(ixFile);
    sy = row * anim.getNy(ixFile);
}

}  // namespace orv
