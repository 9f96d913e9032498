#include "core/open_handles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace basalt {

std::uintptr_t StreamTable::add(std::FILE* stream) {
    if (!stream) return 0;
    // Serials are never handed out twice in a run: once they are used up, no more files open.
    if (lastWord_ != UINTPTR_MAX) {
        try {
            entries_.push_back(Entry{lastWord_ + 1, stream, Direction::kNone});
            return ++lastWord_;
        } catch (...) {
        }
    }
    std::fclose(stream);
    return 0;
}

std::FILE* StreamTable::find(std::uint64_t word) const {
    if (word == kStdoutWord) return stdout;
    if (word == kStdinWord) return stdin;
    for (const Entry& e : entries_) {
        if (e.word == word) return e.stream;
    }
    return nullptr;
}

bool StreamTable::close(std::uint64_t word) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->word != word) continue;
        std::FILE* stream = it->stream;
        entries_.erase(it);
        std::fclose(stream);
        return true;
    }
    return false;
}

void StreamTable::closeAll() {
    while (!entries_.empty()) {
        std::FILE* stream = entries_.back().stream;
        entries_.pop_back();
        std::fclose(stream);
    }
    lastWord_ = kStdinWord;
}

void StreamTable::prepare(std::FILE* stream, Direction next) {
    for (Entry& e : entries_) {
        if (e.stream != stream) continue;
        if (next != Direction::kNone && e.last != Direction::kNone && e.last != next)
            platform::seekFile(stream, platform::filePosition(stream));
        e.last = next;
        return;
    }
}

bool DirectorySearch::findFile(const char* pattern) {
    close();
    // No pattern lists everything.
    return platform::listDirectory(pattern ? pattern : "*.*", names_);
}

const char* DirectorySearch::findNextFile() {
    if (next_ >= names_.size()) {
        close();
        return nullptr;
    }
    return names_[next_++].c_str();
}

void DirectorySearch::close() {
    names_.clear();
    names_.shrink_to_fit();
    next_ = 0;
}

std::int32_t SearchTable::add(std::unique_ptr<DirectorySearch> search) {
    if (!search) return 0;
    std::int32_t handle = lastHandle_;
    do {
        handle = handle == INT32_MAX ? 1 : handle + 1;
    } while (find(handle));
    try {
        entries_.push_back(Entry{handle, std::move(search)});
    } catch (...) {
        return 0;
    }
    lastHandle_ = handle;
    return handle;
}

DirectorySearch* SearchTable::find(std::int32_t handle) const {
    for (const Entry& e : entries_) {
        if (e.handle == handle) return e.search.get();
    }
    return nullptr;
}

bool SearchTable::remove(std::int32_t handle) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.handle == handle; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

void SearchTable::clear() {
    entries_.clear();
}

std::uint64_t BlockTable::wordOf(const std::uint8_t* bytes) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(bytes));
}

std::uint8_t* BlockTable::allocate(std::size_t size) {
    if (size > kMaxBlockSize) return nullptr;
    auto* bytes = static_cast<std::uint8_t*>(std::calloc(size + 1, 1));
    if (!bytes) return nullptr;
    try {
        blocks_.emplace(wordOf(bytes), Block{bytes, size});
    } catch (...) {
        std::free(bytes);
        return nullptr;
    }
    return bytes;
}

std::uint8_t* BlockTable::resize(std::uint64_t word, std::size_t size) {
    const auto it = blocks_.find(word);
    if (it == blocks_.end() || size > kMaxBlockSize) return nullptr;
    const Block old = it->second;
    auto* bytes = static_cast<std::uint8_t*>(std::realloc(old.bytes, size + 1));
    if (!bytes) return nullptr;
    if (size > old.size) std::memset(bytes + old.size, 0, size - old.size);
    bytes[size] = 0;
    // The entry is moved to its new key as it is: the table keeps its size, so nothing is allocated.
    auto node = blocks_.extract(it);
    node.key() = wordOf(bytes);
    node.mapped() = Block{bytes, size};
    blocks_.insert(std::move(node));
    return bytes;
}

const BlockTable::Block* BlockTable::find(std::uint64_t word) const {
    if (word == 0) return nullptr;
    const auto it = blocks_.find(word);
    return it == blocks_.end() ? nullptr : &it->second;
}

bool BlockTable::release(std::uint64_t word) {
    const auto it = blocks_.find(word);
    if (it == blocks_.end()) return false;
    std::free(it->second.bytes);
    blocks_.erase(it);
    return true;
}

const std::uint8_t* BlockTable::pin(const std::uint8_t* bytes, std::size_t size) {
    try {
        auto copy = std::make_unique<std::uint8_t[]>(size + 1);
        if (size > 0) std::memcpy(copy.get(), bytes, size);
        copy[size] = 0;
        pinned_.push_back(std::move(copy));
    } catch (...) {
        return nullptr;
    }
    return pinned_.back().get();
}

void BlockTable::freeAll() {
    for (auto& entry : blocks_)
        std::free(entry.second.bytes);
    blocks_.clear();
    pinned_.clear();
}

}  // namespace basalt
