/*
 * Implements the two lists declared alongside. NamedValueList allocates one node per name,
 * searches linearly and appends new names at the tail, so order is insertion order. List never
 * allocates a node alone: takeNode refills an empty free list with a whole block, and giveBack
 * returns nodes to it, calling removeAll once count_ reaches zero, so popping the last value frees
 * every block.
 */
#include "core/lists.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace basalt {

void NamedValueList::clear() {
    while (head_) {
        Node* next = head_->next;
        delete head_;
        head_ = next;
    }
}

bool NamedValueList::find(const char* name, std::int32_t& value) const {
    for (const Node* n = head_; n; n = n->next) {
        // A node whose name text is null never matches.
        if (n->name.text() && std::strcmp(n->name.text(), name) == 0) {
            value = n->value;
            return true;
        }
    }
    return false;
}

bool NamedValueList::set(const char* name, std::int32_t value) {
    Node* last = nullptr;
    for (Node* n = head_; n; n = n->next) {
        if (n->name.text() && std::strcmp(n->name.text(), name) == 0) {
            n->value = value;
            return true;
        }
        last = n;
    }
    // No node matched: the new node goes after `last`, or becomes head_ when the list was empty.
    Node* node = new (std::nothrow) Node;
    if (!node) return false;
    // If the name cannot be stored the node is deleted and the list is left unchanged.
    if (!node->name.assign(name)) {
        delete node;
        return false;
    }
    node->value = value;
    (last ? last->next : head_) = node;
    return true;
}

void List::removeAll() {
    while (blocks_) {
        Block* next = blocks_->next;
        std::free(blocks_);
        blocks_ = next;
    }
    head_ = tail_ = free_ = nullptr;
    count_ = 0;
}

std::int32_t List::blockCount() const {
    std::int32_t n = 0;
    for (const Block* b = blocks_; b; b = b->next) ++n;
    return n;
}

List::Node* List::takeNode() {
    if (!free_) {
        // A block is its Block header followed directly by blockSize_ nodes; with blockSize_ 4 one
        // malloc holds the header and four nodes.
        const std::size_t bytes = sizeof(Block) + sizeof(Node) * static_cast<std::size_t>(blockSize_);
        auto* block = static_cast<Block*>(std::malloc(bytes));
        if (!block) return nullptr;
        block->next = blocks_;
        blocks_ = block;
        Node* nodes = reinterpret_cast<Node*>(block + 1);
        // Thread the nodes so that the block's first node is taken first.
        for (std::int32_t i = blockSize_ - 1; i >= 0; --i) {
            nodes[i].next = free_;
            free_ = &nodes[i];
        }
    }
    Node* node = free_;
    free_ = node->next;
    node->next = node->prev = nullptr;
    node->value = nullptr;
    ++count_;
    return node;
}

void List::giveBack(Node* node) {
    node->next = free_;
    free_ = node;
    // removeAll also resets free_, so the node just threaded there does not outlive its freed
    // block.
    if (--count_ == 0) removeAll();
}

bool List::pushBack(void* value) {
    Node* node = takeNode();
    if (!node) return false;
    node->value = value;
    node->prev = tail_;
    (tail_ ? tail_->next : head_) = node;
    tail_ = node;
    return true;
}

void* List::popFront() {
    Node* node = head_;
    if (!node) return nullptr;
    head_ = node->next;
    (head_ ? head_->prev : tail_) = nullptr;
    void* value = node->value;
    giveBack(node);
    return value;
}

void* List::popBack() {
    Node* node = tail_;
    if (!node) return nullptr;
    tail_ = node->prev;
    (tail_ ? tail_->next : head_) = nullptr;
    void* value = node->value;
    giveBack(node);
    return value;
}

}  // namespace basalt
