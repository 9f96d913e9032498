// TextBuffer: a growable NUL-terminated byte string.
//
// The buffer either owns no storage (capacity 0, text() null) or owns `capacity` bytes holding a NUL-
// terminated text. Growing always leaves 100 bytes of slack beyond what was asked, so that a run of small
// appends reallocates rarely. Operations that may allocate return false when memory runs out and leave
// the buffer as it was.
#pragma once

#include <cstddef>
#include <cstdint>

namespace basalt {

class TextBuffer {
  public:
    TextBuffer() = default;
    ~TextBuffer() { release(); }
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    TextBuffer(TextBuffer&& other) noexcept;
    TextBuffer& operator=(TextBuffer&& other) noexcept;

    void release() {
        if (data_) freeStorage();
    }
    std::uint32_t capacity() const { return capacity_; }
    const char* text() const { return data_; }
    char* data() { return data_; }
    // Length of the text; 0 without storage.
    std::size_t length() const;

    // Replaces the text; null empties a buffer that has storage and does nothing otherwise.
    bool assign(const char* text);
    bool assign(const TextBuffer& other);
    // Replaces the text with one byte.
    bool assignChar(char c);
    // Appends a text; null appends nothing.
    bool append(const char* text);
    // Ensures at least n bytes of capacity; returns the capacity (unchanged when memory ran out).
    std::uint32_t reserve(std::uint32_t n);
    // Cuts trailing spaces, tabs, CR, LF, vertical tabs and form feeds.
    void trimRight();
    // A new buffer owning the text from `index` to the end (empty when index lies beyond it).
    TextBuffer tail(std::size_t index) const;

  private:
    bool grow(std::size_t newCapacity);
    void freeStorage();

    char* data_ = nullptr;
    std::uint32_t capacity_ = 0;
};

}  // namespace basalt
