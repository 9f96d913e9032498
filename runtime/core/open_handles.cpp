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
            entries_.push_back(Entry{lastWord_ + 1, stream, Direction::kNone, false});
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

StreamTable::CloseResult StreamTable::close(std::uint64_t word) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->word != word) continue;
        std::FILE* stream = it->stream;
        // The buffer is written out before the close: not every C library's close reports a failure of it.
        const bool lost = it->written && (std::fflush(stream) != 0 || std::ferror(stream));
        entries_.erase(it);
        const bool closed = std::fclose(stream) == 0;
        return lost || !closed ? CloseResult::kFailed : CloseResult::kClosed;
    }
    return CloseResult::kNotOpen;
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
        if (next == Direction::kWrite) e.written = true;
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
    // Handles are never handed out twice in a run: once the last one is used, listings cannot start (0, as
    // for a pattern that matches nothing) rather than give a stale copy of an old handle a new listing.
    if (!search || lastHandle_ == INT32_MAX) return 0;
    const std::int32_t handle = lastHandle_ + 1;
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

namespace {

void* systemAllocate(std::size_t size) {
    return std::calloc(size, 1);
}
void* systemResize(void* bytes, std::size_t size) {
    return std::realloc(bytes, size);
}
void systemRelease(void* bytes) {
    std::free(bytes);
}

// A retired place keeps the smallest allocation there is.
constexpr std::size_t kReservationSize = 1;
// Allocations in a row that may land on retired places before the table gives up, as if memory had run out.
constexpr int kMaxLandings = 16;

}  // namespace

const BlockHeap& systemHeap() {
    static constexpr BlockHeap heap{systemAllocate, systemResize, systemRelease};
    return heap;
}

std::uint64_t BlockTable::wordOf(const std::uint8_t* bytes) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(bytes));
}

bool BlockTable::isRetired(std::uint64_t word) const {
    const auto it = places_.find(word);
    return it != places_.end() && !it->second.live;
}

// Shrinks an allocation at a retired place into the reservation that holds the place. Null when the heap
// moved it instead: the place is then free in the heap, and only the table's record keeps it from being
// handed out again.
std::uint8_t* BlockTable::reserve(std::uint8_t* bytes) {
    const std::uint64_t word = wordOf(bytes);
    auto* kept = static_cast<std::uint8_t*>(heap_.resize(bytes, kReservationSize));
    if (!kept) return bytes;  // not even shrunk: the whole allocation holds the place
    if (wordOf(kept) == word) return kept;
    heap_.release(kept);
    return nullptr;
}

// Moves a fresh allocation of size + 1 bytes off a retired place. Each allocation that lands on one is held
// while the heap is asked again, so the heap cannot give the same place twice, and afterwards it becomes
// that place's reservation. The allocation to use (with the contents of the first one), or null when memory
// ran out.
std::uint8_t* BlockTable::settle(std::uint8_t* bytes, std::size_t size) {
    std::uint8_t* landed[kMaxLandings];
    int count = 0;
    while (bytes && isRetired(wordOf(bytes))) {
        if (count == kMaxLandings) {
            heap_.release(bytes);
            bytes = nullptr;
            break;
        }
        landed[count++] = bytes;
        bytes = static_cast<std::uint8_t*>(heap_.allocate(size + 1));
    }
    if (bytes && count > 0) std::memcpy(bytes, landed[0], size + 1);
    for (int i = 0; i < count; ++i)
        places_.find(wordOf(landed[i]))->second.block.bytes = reserve(landed[i]);
    return bytes;
}

// Makes a fresh allocation of size + 1 bytes a live block; null (the allocation released) when memory ran
// out.
std::uint8_t* BlockTable::adopt(std::uint8_t* bytes, std::size_t size) {
    bytes = settle(bytes, size);
    if (!bytes) return nullptr;
    try {
        places_.emplace(wordOf(bytes), Place{Block{bytes, size}, true});
    } catch (...) {
        heap_.release(bytes);
        return nullptr;
    }
    ++liveBlocks_;
    return bytes;
}

std::uint8_t* BlockTable::allocate(std::size_t size) {
    if (size > largest_) return nullptr;
    return adopt(static_cast<std::uint8_t*>(heap_.allocate(size + 1)), size);
}

std::uint8_t* BlockTable::resize(std::uint64_t word, std::size_t size) {
    const auto it = places_.find(word);
    if (it == places_.end() || !it->second.live || size > largest_) return nullptr;
    Place& place = it->second;
    const std::size_t oldSize = place.block.size;
    auto* bytes = static_cast<std::uint8_t*>(heap_.resize(place.block.bytes, size + 1));
    if (!bytes) return nullptr;
    if (size > oldSize) std::memset(bytes + oldSize, 0, size - oldSize);
    bytes[size] = 0;
    if (wordOf(bytes) == word) {
        place.block.size = size;
        return bytes;
    }
    // The heap moved the block and has its old place back: the place is retired without a reservation,
    // and the block needs a place that no block of this run had.
    place = Place{Block{nullptr, 0}, false};
    --liveBlocks_;
    return adopt(bytes, size);
}

const BlockTable::Block* BlockTable::find(std::uint64_t word) const {
    if (word == 0) return nullptr;
    const auto it = places_.find(word);
    return it == places_.end() || !it->second.live ? nullptr : &it->second.block;
}

bool BlockTable::release(std::uint64_t word) {
    const auto it = places_.find(word);
    if (it == places_.end() || !it->second.live) return false;
    Place& place = it->second;
    place = Place{Block{reserve(place.block.bytes), 0}, false};
    --liveBlocks_;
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
    for (auto& entry : places_)
        heap_.release(entry.second.block.bytes);
    places_.clear();
    liveBlocks_ = 0;
    pinned_.clear();
}

}  // namespace basalt
