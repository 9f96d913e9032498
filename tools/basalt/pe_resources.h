// Resources of Windows (PE) executables: how the binder gives the win32 run-time its program.
//
// A PE image finds its resources through data directory 2, which points at a tree of three levels: resource
// types, then names, then languages, each level a directory of entries whose text names come first (sorted
// as UTF-16 code units) and whose numbers follow (ascending), leaves being data entries that give the RVA
// and size of the bytes. The system looks a name up by binary search after upper-casing it, so a writer
// stores texts in upper case and in that order.
//
// `writeResources` rebuilds the whole tree in memory: the executable's own resources (an icon, a manifest)
// are kept unless a new resource has the same type and name, and the tree goes into a `.rsrc` section of its
// own. That section replaces the executable's resource section when that is the last section, with nothing
// after it in the file (the case when an executable bound before is bound again); otherwise it is appended
// as a new section, and the old tree is left unreferenced. Every header field that is read is checked
// first: a file that is not a well-formed executable is refused with a message and never half written.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/resource_container.h"

namespace basalt_tool::pe {

// A resource type or name as the tree stores it: a 16-bit number or a UTF-16 text.
struct PeKey {
    bool isText = false;  // texts sort before numbers
    std::u16string text;
    std::uint16_t number = 0;

    // The key a resource function finds for `key`: a text in upper case, "#123" as the number 123. Empty
    // when the text is not plain ASCII (the system would turn it into UTF-16 by the user's code page).
    static std::optional<PeKey> of(const basalt::image::ResourceKey& key);
    static PeKey ofNumber(std::uint16_t n) { return PeKey{false, {}, n}; }

    friend std::strong_ordering operator<=>(const PeKey& a, const PeKey& b);
    friend bool operator==(const PeKey& a, const PeKey& b) = default;
};

struct PeResource {
    PeKey type;
    PeKey name;
    std::uint16_t language = 0;
    std::vector<std::uint8_t> bytes;
};

// The language written for new resources: neutral, which a lookup in any language finds.
inline constexpr std::uint16_t kNeutralLanguage = 0;

// True when the file starts like a Windows executable ("MZ"); the binder then writes real resources.
bool looksLikePe(const std::vector<std::uint8_t>& file);

// Every resource of a PE executable, in tree order. False, with a message in `error`, when the file is not
// a well-formed executable or its resource tree is malformed. No tree at all is an empty list.
bool readResources(const std::vector<std::uint8_t>& file, std::vector<PeResource>& resources,
                   std::string& error);

// Gives the executable in `file` the resources in `added` (in language neutral); where two of them have
// the same type and name the first is kept. False, with a message in `error` and `file` unchanged, when the
// file cannot take them.
bool writeResources(std::vector<std::uint8_t>& file, const std::vector<basalt::image::Resource>& added,
                    std::string& error);

}  // namespace basalt_tool::pe
