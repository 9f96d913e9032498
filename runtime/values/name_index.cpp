/*
 * Keeps a chain's named records in a hash set keyed by name without regard to ASCII case, together
 * with the chain's last record. The hash and the equality both fold bytes through upperAscii, so a
 * string_view lookup and a stored Variable* agree on bucket and match. The transparent functors
 * let find search by string_view without building a record.
 */
#include "values/name_index.h"

#include <cstdint>
#include <new>

namespace basalt {
namespace {

unsigned char upperAscii(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Only a to z are folded; bytes of 128 and above pass unchanged, so non-ASCII letters that
    // differ in case stay distinct.
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

}  // namespace

// FNV-1a over the upper-cased bytes, so that names differing only in ASCII case meet in one bucket.
std::size_t NameIndex::NameHash::operator()(std::string_view name) const {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash ^= upperAscii(c);
        hash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}

std::size_t NameIndex::NameHash::operator()(const Variable* v) const {
    return (*this)(std::string_view(v->name));
}

bool NameIndex::SameName::operator()(std::string_view a, const Variable* b) const {
    const std::string_view stored(b->name);
    // Lengths must match before folded bytes are compared: "Count" equals "COUNT" but not
    // "Counts".
    if (a.size() != stored.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upperAscii(a[i]) != upperAscii(stored[i])) return false;
    }
    return true;
}

bool NameIndex::SameName::operator()(const Variable* a, std::string_view b) const {
    return (*this)(b, a);
}

bool NameIndex::SameName::operator()(const Variable* a, const Variable* b) const {
    return (*this)(std::string_view(a->name), b);
}

Variable* NameIndex::find(std::string_view name) const {
    // Unnamed records never enter the set, so an empty name returns null without a hash lookup.
    if (name.empty()) return nullptr;
    const auto found = names_.find(name);
    return found == names_.end() ? nullptr : *found;
}

void NameIndex::startWith(Variable& head) {
    head.names = this;
    last_ = &head;
}

bool NameIndex::append(Variable& v) {
    // A record whose first byte is NUL joins the chain and becomes last, but stays out of the set.
    if (v.name[0] != '\0') {
        try {
            // A name the chain has already is refused before a record is made, so this never finds one.
            names_.insert(&v);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    v.names = this;
    last_ = &v;
    return true;
}

void NameIndex::remove(Variable& v) {
    if (v.name[0] != '\0') {
        const auto found = names_.find(std::string_view(v.name));
        // The entry is erased only when it is this very record, so an entry for the same name held
        // by another record is kept.
        if (found != names_.end() && *found == &v) names_.erase(found);
    }
    // The predecessor becomes last only when it belongs to this index; otherwise last becomes
    // null.
    if (last_ == &v) last_ = v.prev && v.prev->names == this ? v.prev : nullptr;
    v.names = nullptr;
}

}  // namespace basalt
