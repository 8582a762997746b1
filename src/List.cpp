/*
 * Keeps caller-owned nodes in a doubly linked chain of ascending priority, with each listed node
 * also holding a slot number. Adding goes through append or the search in insert, and both finish
 * in link, which takes a slot; unlink gives it back. A node's alive flag and list pointer say
 * whether, and where, it is listed, and the guards here rely on them.
 */
#include "List.h"

#include <string>

#include "Main.h"

namespace orv {

Node::~Node() {
    if (alive && list) list->unlink(this);
}

void Node::changePrio(int p) {
    if (list) list->changePrio(this, p);
}

// The clamped size feeds the other members. noAki is a stack of free slot numbers with ixAki at
// its top: for size 3 it holds 0, 1, 2 and the first node gets slot 2. An ixAki of -1 means full,
// which is also how size 0 starts.
List::List(int suu_) : suu(suu_ < 0 ? 0 : suu_), nodes(suu, nullptr), noAki(suu), ixAki(suu - 1) {
    for (int i = 0; i < suu; ++i) noAki[i] = i;
}

List::~List() {
    // Nodes usually outlive their list; leave them unlisted rather than pointing at freed memory.
    for (Node* n = nodeRoot; n;) {
        Node* nx = n->getNext();
        n->setAlive(false);
        n->setList(nullptr);
        n = nx;
    }
}

// Callers must have checked that ixAki is not negative.
void List::link(Node* node) {
    int ix = noAki[ixAki--];
    nodes[ix] = node;
    node->setIx(ix);
    node->setAlive(true);
    node->setList(this);
}

// Needs a non-empty list, since nodeLast is dereferenced.
void List::append(Node* node, int prio) {
    node->setPrio(prio);
    node->setNext(nullptr);
    node->setPrev(nodeLast);
    nodeLast->setNext(node);
    nodeLast = node;
    link(node);
}

Node* List::add(Node* node) {
    if (node->isAlive()) return node;
    if (!nodeRoot) return insert(node, 0);
    if (ixAki < 0) return nullptr;
    append(node, nodeLast->getPrio() + 1);
    return node;
}

namespace {

// A node belongs to one list at a time; handing it to another would loop between the two lists.
void refuseForeign(const char* where, const Node* node) {
    const std::string line = std::string("<List#") + where + "> in another list " + node->toString();
    Main::log(line);
    Main::addLog(line);
}

}  // namespace

Node* List::insert(Node* node, int prio) {
    if (node->isAlive() && node->getList() != this) {
        refuseForeign("insert", node);
        return nullptr;
    }
    if (node->isAlive()) {
        if (prio != node->getPrio()) changePrio(node, prio);
        return node;
    }
    if (ixAki < 0) return nullptr;
    // Taking this case first guarantees that the search below stops: the last node's priority is
    // then above prio. With priorities 1, 5, 9, inserting 5 lands before the existing 5.
    if (nodeRoot && prio >= nodeLast->getPrio()) {
        append(node, prio);
        return node;
    }
    node->setPrio(prio);
    if (!nodeRoot) {
        node->setPrev(nullptr);
        node->setNext(nullptr);
        nodeRoot = nodeLast = node;
    } else {
        Node* at = nodeRoot;
        while (at->getPrio() < prio) at = at->getNext();
        Node* before = at->getPrev();
        node->setPrev(before);
        node->setNext(at);
        at->setPrev(node);
        if (before)
            before->setNext(node);
        else
            nodeRoot = node;
    }
    link(node);
    return node;
}

void List::unlink(Node* node) {
    if (!node->isAlive() || node->getList() != this) return;
    Node* p = node->getPrev();
    Node* n = node->getNext();
    if (p) p->setNext(n);
    if (n) n->setPrev(p);
    noAki[++ixAki] = node->getIx();
    nodes[node->getIx()] = nullptr;
    if (nodeRoot == node) nodeRoot = n;
    if (nodeLast == node) nodeLast = p;
    node->setAlive(false);
    node->setList(nullptr);
}

void List::del(Node* node) {
    if (!node->isAlive() || node->getList() != this) return;
    unlink(node);
    node->deled();
}

void List::changePrio(Node* node, int prio) {
    if (!node->isAlive() || prio == node->getPrio()) return;
    if (node->getList() != this) {
        refuseForeign("changePrio", node);
        return;
    }
    // The move runs the node's deled() hook although the node is listed again straight after.
    del(node);
    insert(node, prio);
}

void List::traceDbg() const {
    for (Node* n = nodeRoot; n; n = n->getNext())
        Main::log(" " + std::to_string(n->getIx()) + " prio=" + std::to_string(n->getPrio()) + " " +
                  n->toString());
    Main::log(" suu=" + std::to_string(count()));
}

}  // namespace orv
