#pragma once
// One sprite of an animation frame: a cell of one of the animation's files at an offset.
namespace orv {

class BtlAnim;

class BtlAnimSpr {
public:
    BtlAnimSpr() = default;
    // Cell no of file ixFile of anim at (dx, dy); a file index outside anim raises GameError.
    void init(int ixFile, int no, int dx, int dy, const BtlAnim& anim);
    int getFile() const { return ixFile; }
    int getNo() const { return no; }
    int getX() const { return dx; }
    int getY() const { return dy; }
    // The cell's top-left corner in the file's picture, in logical pixels.
    int getSx() const { return sx; }
    int getSy() const { return sy; }

private:
    int ixFile = 0, no = 0, dx = 0, dy = 0, sx = 0, sy = 0;
};

}  // namespace orv
