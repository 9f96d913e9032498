#include "core/open_handles.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace basalt {

std::uint64_t StreamTable::wordOf(const std::FILE* stream) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(stream));
}

bool StreamTable::add(std::FILE* stream) {
    if (!stream) return false;
    try {
        entries_.push_back(Entry{stream, Direction::kNone});
    } catch (...) {
        std::fclose(stream);
        return false;
    }
    return true;
}

std::FILE* StreamTable::find(std::uint64_t word) const {
    if (word == 0) return nullptr;
    // Compared as numbers: a word that names no stream is never used as one.
    if (word == wordOf(stdout)) return stdout;
    if (word == wordOf(stdin)) return stdin;
    for (const Entry& e : entries_) {
        if (wordOf(e.stream) == word) return e.stream;
    }
    return nullptr;
}

bool StreamTable::close(std::uint64_t word) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (wordOf(it->stream) != word) continue;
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

}  // namespace basalt
