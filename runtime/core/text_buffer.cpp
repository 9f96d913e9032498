/*
 * Implements TextBuffer over malloc-family storage. grow is the one place that reallocates; assign
 * and append call it only when the capacity cannot hold the result and its NUL. Length is
 * recomputed with strlen each time rather than stored.
 */
#include "core/text_buffer.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace basalt {
namespace {

constexpr std::size_t kSlack = 100;
// Capacity is held in 32 bits, so grow refuses anything larger.
constexpr std::size_t kMaxCapacity = 0xFFFFFFFFu;

bool isTrailingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

TextBuffer::TextBuffer(TextBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), capacity_(std::exchange(other.capacity_, 0)) {}

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void TextBuffer::freeStorage() {
    std::free(data_);
    data_ = nullptr;
    capacity_ = 0;
}

std::size_t TextBuffer::length() const {
    return data_ ? std::strlen(data_) : 0;
}

bool TextBuffer::grow(std::size_t newCapacity) {
    if (newCapacity > kMaxCapacity) return false;
    void* grown = std::realloc(data_, newCapacity);
    if (!grown) return false;
    const bool wasEmpty = data_ == nullptr;
    data_ = static_cast<char*>(grown);
    // Storage that realloc makes from null holds garbage; the NUL makes it an empty text that
    // length() and append can rely on.
    if (wasEmpty) data_[0] = '\0';
    capacity_ = static_cast<std::uint32_t>(newCapacity);
    return true;
}

bool TextBuffer::assign(const char* text) {
    if (!text) {
        if (data_) data_[0] = '\0';
        return true;
    }
    const std::size_t n = std::strlen(text);
    if (capacity_ < n + 1) {
        // The source may live inside our own storage; copy it out before reallocating.
        if (data_ && text >= data_ && text < data_ + capacity_) {
            TextBuffer copy;
            if (!copy.assign(text)) return false;
            return assign(copy.text());
        }
        if (!grow(n + 1 + kSlack)) return false;
    }
    std::memmove(data_, text, n + 1);
    return true;
}

bool TextBuffer::assign(const TextBuffer& other) {
    if (&other == this) return true;
    return assign(other.data_);
}

bool TextBuffer::assignChar(char c) {
    // Four bytes hold the byte and its NUL; any storage the buffer already has is at least four
    // bytes, since every grow asks for at least that.
    if (!data_ && !grow(4)) return false;
    data_[0] = c;
    data_[1] = '\0';
    return true;
}

bool TextBuffer::append(const char* text) {
    if (!text) return true;
    const std::size_t n = std::strlen(text);
    const std::size_t current = length();
    // For "ab" appended to "xyz", need is 2+1+3 = 6, and a smaller buffer grows to 106.
    const std::size_t need = n + 1 + current;
    if (capacity_ < need) {
        // As in assign, realloc could free a source lying in our own storage, so a copy of it is
        // appended instead.
        if (data_ && text >= data_ && text < data_ + capacity_) {
            TextBuffer copy;
            if (!copy.assign(text)) return false;
            return append(copy.text());
        }
        if (!grow(need + kSlack)) return false;
    }
    std::memmove(data_ + current, text, n + 1);
    return true;
}

std::uint32_t TextBuffer::reserve(std::uint32_t n) {
    // A failed grow leaves the capacity unchanged, and the caller sees that in the value returned.
    if (capacity_ < n) grow(static_cast<std::size_t>(n) + kSlack);
    return capacity_;
}

void TextBuffer::trimRight() {
    if (!data_) return;
    std::size_t n = std::strlen(data_);
    while (n > 0 && isTrailingSpace(data_[n - 1]))
        --n;
    data_[n] = '\0';
}

TextBuffer TextBuffer::tail(std::size_t index) const {
    TextBuffer result;
    // An index equal to the length gives an empty text; one past it takes the else branch.
    if (data_ && index <= length()) {
        result.assign(data_ + index);
    } else {
        result.assign("");
    }
    return result;
}

}  // namespace basalt
