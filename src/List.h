#pragma once
#include <vector>

#include "Node.h"

namespace orv {

// A priority-ordered intrusive list over a fixed number of slots.
class List {
public:
    explicit List(int suu);
    ~List();
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    // Appends after the last node (priority last + 1); null when every slot is taken.
    Node* add(Node* node);
    // Inserts before the first node of priority >= prio, or after the last when prio is at least its
    // priority; null when every slot is taken or the node is in another list.
    Node* insert(Node* node, int prio);
    void del(Node* node);
    void changePrio(Node* node, int prio);
    Node* getRoot() const { return nodeRoot; }
    Node* getLast() const { return nodeLast; }
    int getSuuNode() const { return suu; }
    int count() const { return suu - 1 - ixAki; }
    void traceDbg() const;

    // Removes a node without calling its hook; used when a node is destroyed while listed.
    void unlink(Node* node);

private:
    void link(Node* node);
    void append(Node* node, int prio);

    int suu;
    std::vector<Node*> nodes;
    std::vector<int> noAki;
    int ixAki;
    Node* nodeRoot = nullptr;
    Node* nodeLast = nullptr;
};

}  // namespace orv
