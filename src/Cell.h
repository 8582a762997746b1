#pragma once
// One cell of a loaded table row: a number (flags, bytes, shorts and ints alike), a text, a list of
// numbers, or an absent list. Reading a cell as the wrong kind, or a column past the row's end,
// raises GameError: rows differ in width by item kind, and the kind comes from data.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "GameError.h"

namespace orv {

class Cell {
public:
    enum class Type : uint8_t { Absent, Num, Text, List };

    Cell() = default;
    static Cell num(int v) {
        Cell c;
        c.type_ = Type::Num;
        c.num_ = v;
        return c;
    }
    static Cell text(std::string s) {
        Cell c;
        c.type_ = Type::Text;
        c.text_ = std::move(s);
        return c;
    }
    static Cell list(std::vector<int> v) {
        Cell c;
        c.type_ = Type::List;
        c.list_ = std::move(v);
        return c;
    }

    Type type() const { return type_; }
    // An absent list: the data gave a count of 0 or less.
    bool isNull() const { return type_ == Type::Absent; }

    int asInt() const {
        if (type_ != Type::Num) throw GameError("table cell is not a number");
        return num_;
    }
    operator int() const { return asInt(); }
    const std::string& str() const {
        if (type_ != Type::Text) throw GameError("table cell is not a text");
        return text_;
    }
    // The list's numbers; empty for an absent list.
    const std::vector<int>& ints() const {
        if (type_ != Type::List && type_ != Type::Absent) throw GameError("table cell is not a list");
        return list_;
    }
    size_t size() const { return ints().size(); }
    int operator[](size_t i) const { return at(ints(), static_cast<long long>(i), "list entry"); }

    bool operator==(const Cell& o) const {
        return type_ == o.type_ && num_ == o.num_ && text_ == o.text_ && list_ == o.list_;
    }

private:
    Type type_ = Type::Absent;
    int num_ = 0;
    std::string text_;
    std::vector<int> list_;
};

// A table row; a column beyond the row's width raises GameError through operator[].
class Row {
public:
    Row() = default;
    Row(std::initializer_list<Cell> cells) : cells_(cells) {}
    const Cell& operator[](size_t col) const {
        return at(cells_, static_cast<long long>(col), "table column");
    }
    // Rows of some item kinds lack columns that the rules still read, and the kinds share column
    // numbers (an item's column 2 is its stat list for equipment, a number for a magic item). A column
    // the row does not have as a number reads as 0; one it does not have as a list reads as no list.
    int numOr0(size_t col) const {
        return col < cells_.size() && cells_[col].type() == Cell::Type::Num ? cells_[col].asInt() : 0;
    }
    const Cell& listOrNone(size_t col) const {
        static const Cell none;
        return col < cells_.size() && cells_[col].type() == Cell::Type::List ? cells_[col] : none;
    }
    size_t size() const { return cells_.size(); }
    void push_back(Cell c) { cells_.push_back(std::move(c)); }
    auto begin() const { return cells_.begin(); }
    auto end() const { return cells_.end(); }
    bool operator==(const Row& o) const { return cells_ == o.cells_; }

private:
    std::vector<Cell> cells_;
};

using Table = std::vector<Row>;

}  // namespace orv
