#pragma once
// One sprite of an animation frame: a cell of one of the animation's files at an offset.
namespace orv {

class BtlAnim;

class BtlAnimSpr {
public:
    BtlAnimSpr() = default;
    // Cell no of file ixFile of anim at (dx, dy); a file index outside anim raises GameError.
    void init(int ixFile, int no, int dx, int dy, const BtlAnim& anim);
    int getIxFile() const { return ixFile; }
    int getNo() const { return no; }
    int getDx() const { return dx; }
    int getDy() const { return dy; }
    // The cell's top-left corner in the file's picture, in logical pixels.
    int getSrcX() const { return srcX; }
    int getSrcY() const { return srcY; }

private:
    int ixFile = 0, no = 0, dx = 0, dy = 0, srcX = 0, srcY = 0;
};

}  // namespace orv
