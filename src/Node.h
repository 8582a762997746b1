#pragma once
#include "Obj.h"

namespace orv {

class List;

// An element of a pooled priority list; the links live in the node, so adding and removing never
// allocates.
class Node : public Obj {
public:
    ORV_CLASS(Node)
    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node() override;

    bool isAlive() const { return alive; }
    int getPrio() const { return prio; }
    Node* getNext() const { return next; }
    Node* getPrev() const { return prev; }
    void changePrio(int p);
    // Called by the list after it has removed this node.
    virtual void deled() {}

    // For the list only.
    void setAlive(bool v) { alive = v; }
    void setPrio(int v) { prio = v; }
    void setPrev(Node* v) { prev = v; }
    void setNext(Node* v) { next = v; }
    void setIx(int v) { ix = v; }
    int getIx() const { return ix; }
    void setList(List* v) { list = v; }
    List* getList() const { return list; }

private:
    bool alive = false;
    int prio = 0;
    Node* prev = nullptr;
    Node* next = nullptr;
    int ix = 0;
    List* list = nullptr;
};

}  // namespace orv
