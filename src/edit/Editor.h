#pragma once
// A player-made dungeon. For now only the two texts that the message inserts read.
#include <string>

#include "Obj.h"

namespace orv {

class Editor : public Obj {
public:
    ORV_CLASS(Editor)
    Editor() = default;

    const std::string& getNm() const { return nm; }
    const std::string& getAuthor() const { return author; }
    void setNm(std::string val) { nm = std::move(val); }
    void setAuthor(std::string val) { author = std::move(val); }

private:
    std::string nm;
    std::string author;
};

}  // namespace orv
