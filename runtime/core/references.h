// The reference table: what a POINTER's word names.
//
// A script's pointer is a word in a POINTER variable. The word is no address: it is a number this table
// handed out for one element of one variable, the variable named by its serial number (which no later
// variable ever gets) and the element by its byte offset in the variable's storage. Words are never reused
// within a run, so a pointer kept after its variable was deleted names nothing, never whatever the heap put
// at the old address; a number a script wrote into a pointer names nothing unless the table gave it out.
// The same element always gets the same word, so pointers compare equal when they name the same element.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>

namespace basalt {

class ReferenceTable {
  public:
    struct Reference {
        std::uint64_t serial;  // the variable's serial number
        std::uint64_t offset;  // the element's byte offset in its storage
    };

    // The word naming element `offset` of the variable with `serial`; 0 when memory ran out or every word
    // a pointer can hold has been handed out.
    std::uint64_t wordFor(std::uint64_t serial, std::uint64_t offset);
    // What a word names; null for a word the table never gave out or has forgotten.
    const Reference* find(std::uint64_t word) const;
    // Forgets every word naming the variable with `serial` (it is being deleted).
    void forget(std::uint64_t serial);
    void clear();
    std::size_t size() const { return byWord_.size(); }

  private:
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::uint64_t> byElement_;
    std::unordered_map<std::uint64_t, Reference> byWord_;
    std::uint64_t lastWord_ = 0;
};

}  // namespace basalt
