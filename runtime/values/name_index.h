// The name index of a chain: declaring or finding a name without walking the chain.
//
// The user globals and the locals of each sub call are chains that grow to any length, so each has a
// NameIndex: every named record of the chain, found by its name compared without regard to ASCII case, and
// the chain's last record, where the next declaration is appended. Each record of an indexed chain points
// at its index (`Variable::names`), from the chain's first record (the first user global, or the head
// record of a call's locals) to its last; a record that leaves the chain leaves the index with it. Chains
// that stay short (the members of a record instance, a sub's parameters) have no index and are walked.
//
// The index answers exactly what a walk from the chain's first record answers. A chain never holds two
// records of one name (a declaration of a name the chain has is refused), so the one record the index
// keeps for a name is the one the walk meets first; names are stored cut to 30 characters, so a longer
// name finds nothing either way; unnamed records (chain heads) are in the chain but never found.
//
// Which chain a lookup searches does not change: a sub call links its locals in after DECIMAL_PREC in place
// of the user globals and puts them back when it ends, and each chain keeps its own index throughout.
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_set>

#include "values/variable.h"

namespace basalt {

class NameIndex {
  public:
    NameIndex() = default;
    NameIndex(const NameIndex&) = delete;
    NameIndex& operator=(const NameIndex&) = delete;

    // The record of the chain called `name` (compared without regard to ASCII case); null when none is.
    Variable* find(std::string_view name) const;
    // Makes an unnamed head record the chain's first (and, for now, last) record.
    void startWith(Variable& head);
    // Takes in a record about to be appended to the chain: it becomes the last. False when memory ran out
    // (the index is then unchanged).
    bool append(Variable& v);
    // Forgets a record that is leaving the chain; called while its links are still intact. When it was the
    // last, its predecessor in the chain becomes the last.
    void remove(Variable& v);
    // The chain's last record; null while the chain is empty.
    Variable* last() const { return last_; }
    // The number of named records.
    std::size_t size() const { return names_.size(); }

  private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
        std::size_t operator()(const Variable* v) const;
    };
    struct SameName {
        using is_transparent = void;
        bool operator()(std::string_view a, const Variable* b) const;
        bool operator()(const Variable* a, std::string_view b) const;
        bool operator()(const Variable* a, const Variable* b) const;
    };

    std::unordered_set<Variable*, NameHash, SameName> names_;
    Variable* last_ = nullptr;
};

}  // namespace basalt
