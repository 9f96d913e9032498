/*
 * Keeps two maps in step: byElement_ finds the word already given to a (serial, offset) pair, and
 * byWord_ finds the pair a word names. wordFor adds to both or to neither, and forget removes a
 * variable's entries from both.
 */
#include "core/references.h"

#include <new>

#include "values/type_codes.h"

namespace basalt {
namespace {

// The largest word a pointer holds: the build's word size (32 bits on win32).
constexpr std::uint64_t kLastWord = kWordSize >= 8 ? UINT64_MAX : UINT32_MAX;

}  // namespace

std::uint64_t ReferenceTable::wordFor(std::uint64_t serial, std::uint64_t offset) {
    const auto key = std::make_pair(serial, offset);
    if (auto found = byElement_.find(key); found != byElement_.end()) return found->second;
    // Once the last word a pointer can hold has gone out, no new word is made, though elements
    // that already have a word still get it.
    if (lastWord_ == kLastWord) return 0;
    try {
        const std::uint64_t word = lastWord_ + 1;
        byWord_.emplace(word, Reference{serial, offset});
        try {
            byElement_.emplace(key, word);
        } catch (const std::bad_alloc&) {
            // Undoes the first insertion so the maps never disagree; lastWord_ moves only after
            // both succeed.
            byWord_.erase(word);
            return 0;
        }
        lastWord_ = word;
        return word;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

const ReferenceTable::Reference* ReferenceTable::find(std::uint64_t word) const {
    if (word == 0) return nullptr;
    const auto found = byWord_.find(word);
    return found == byWord_.end() ? nullptr : &found->second;
}

void ReferenceTable::forget(std::uint64_t serial) {
    // byElement_ is ordered by serial, then offset, so a variable's entries sit together from
    // offset 0.
    auto it = byElement_.lower_bound(std::make_pair(serial, std::uint64_t{0}));
    while (it != byElement_.end() && it->first.first == serial) {
        byWord_.erase(it->second);
        it = byElement_.erase(it);
    }
}

void ReferenceTable::clear() {
    byElement_.clear();
    byWord_.clear();
}

}  // namespace basalt
