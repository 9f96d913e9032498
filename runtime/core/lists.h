// NamedValueList and List: the two small lists the Interpreter keeps.
//
// NamedValueList maps names to 32-bit values in insertion order; names are unique and compared byte for
// byte (the statement that sets them upper-cases them first). List is a doubly linked list of pointer
// values whose nodes are carved from blocks of `blockSize` nodes and recycled through a free list; when the
// last node is given back every block is freed, so an emptied List holds no memory.
#pragma once

#include <cstdint>

#include "core/text_buffer.h"

namespace basalt {

class NamedValueList {
public:
    NamedValueList() = default;
    ~NamedValueList() { clear(); }
    NamedValueList(const NamedValueList&) = delete;
    NamedValueList& operator=(const NamedValueList&) = delete;

    void clear();
    // True and the value when a node named exactly `name` exists.
    bool find(const char* name, std::int32_t& value) const;
    // Sets the value of `name`, appending a node when there is none; false when memory ran out.
    bool set(const char* name, std::int32_t value);
    bool empty() const { return head_ == nullptr; }

private:
    struct Node {
        Node* next = nullptr;
        TextBuffer name;
        std::int32_t value = 0;
    };
    Node* head_ = nullptr;
};

class List {
public:
    explicit List(std::int32_t blockSize) : blockSize_(blockSize > 0 ? blockSize : 1) {}
    ~List() { removeAll(); }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    void removeAll();
    // False when a new block was needed and memory ran out.
    bool pushBack(void* value);
    // Both require a non-empty list; on an empty one they return null and change nothing.
    void* popFront();
    void* popBack();
    void* front() const { return head_ ? head_->value : nullptr; }
    void* back() const { return tail_ ? tail_->value : nullptr; }
    std::int32_t count() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Number of blocks currently allocated (for tests of the block discipline).
    std::int32_t blockCount() const;

private:
    struct Node {
        Node* next;
        Node* prev;
        void* value;
    };
    struct Block {
        Block* next;
        // blockSize nodes follow.
    };
    Node* takeNode();
    void giveBack(Node* node);

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    std::int32_t count_ = 0;
    Node* free_ = nullptr;
    Block* blocks_ = nullptr;
    std::int32_t blockSize_;
};

}  // namespace basalt
