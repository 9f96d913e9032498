/*
 * Reads the resource tree of a Windows PE image and writes a new one with added resources merged
 * in. parseLayout checks the headers and section table and records where the fields live in a
 * Layout, which every later step relies on for in-range offsets. readTree walks the three-level
 * type, name and language tree through TreeReader. writeResources merges old and new resources,
 * lays the tree out with encodeTree for its final address, and puts it either in the reused last
 * resource section or in a new appended one. Then it patches the headers and recomputes the
 * checksum.
 */
#include "tools/basalt/pe_resources.h"

#include <algorithm>
#include <cstring>

namespace basalt_tool::pe {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kDosHeaderSize = 0x40;
// The DOS header keeps the file offset of the "PE\0\0" signature here.
constexpr std::size_t kNewHeaderPointer = 0x3C;
constexpr std::size_t kCoffHeaderSize = 20;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::uint16_t kExecutableImage = 0x0002;  // COFF characteristics: a linked image, not an object
constexpr std::uint32_t kMaxSections = 96;          // the most an older loader accepts
constexpr std::uint32_t kResourceDirectory = 2;
constexpr std::uint32_t kCertificateDirectory = 4;
constexpr std::uint32_t kInitialisedReadOnlyData = 0x40000040;  // IMAGE_SCN_CNT_INITIALIZED_DATA | MEM_READ
constexpr std::uint32_t kSubdirectoryFlag = 0x80000000;         // in an entry: points at a directory/text
constexpr std::size_t kMaxResources = 65536;                    // a bound on trees read from a file

// Little-endian reads and writes with no bounds check: callers must already know that every byte
// touched lies in the buffer.
std::uint16_t get16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t get32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

void put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Rounds up to a multiple of a nonzero alignment, e.g. alignUp(0x1234, 0x200) = 0x1433 / 0x200 *
// 0x200 = 0x1400.
std::uint64_t alignUp(std::uint64_t value, std::uint64_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

bool isPowerOfTwo(std::uint32_t v) {
    // Clearing the lowest set bit leaves zero only for a single bit, e.g. 512 & 511 == 0.
    return v != 0 && (v & (v - 1)) == 0;
}

// True when [offset, offset + length) lies inside a buffer of `size` bytes.
bool fits(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    // Testing offset <= size first keeps size - offset from wrapping, so no offset + length sum
    // can overflow.
    return offset <= size && length <= size - offset;
}

// The fields read from one 40-byte section header, at offsets 8, 12, 16 and 20.
struct Section {
    std::size_t headerOffset = 0;
    std::uint32_t virtualSize = 0;
    std::uint32_t virtualAddress = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawPointer = 0;

    // The bytes the section occupies in memory.
    std::uint64_t extent() const { return virtualSize != 0 ? virtualSize : rawSize; }
    // Computed in 64 bits so the sum cannot wrap; parseLayout rejects any section whose end passes
    // 0xFFFFFFFF.
    std::uint64_t end() const { return std::uint64_t{virtualAddress} + extent(); }
};

// Where the fields the writer reads and changes sit in one particular file, all of it checked.
struct Layout {
    std::size_t coffHeader = 0;
    std::size_t optionalHeader = 0;
    std::size_t optionalHeaderSize = 0;
    std::size_t dataDirectories = 0;
    std::uint32_t dataDirectoryCount = 0;
    std::size_t sectionTable = 0;
    std::uint32_t sectionAlignment = 0;
    std::uint32_t fileAlignment = 0;
    std::uint32_t sizeOfHeaders = 0;
    std::vector<Section> sections;  // in the order of the section table, which is address order

    // CheckSum, SizeOfImage and SizeOfInitializedData sit at these offsets in both the PE32 and
    // PE32+ optional headers.
    std::size_t checksumField() const { return optionalHeader + 64; }
    std::size_t sizeOfImageField() const { return optionalHeader + 56; }
    std::size_t initialisedDataField() const { return optionalHeader + 8; }
    // Each data directory entry is 8 bytes: an RVA, then a size.
    std::size_t directoryField(std::uint32_t index) const { return dataDirectories + 8 * std::size_t{index}; }
};

// Fills `layout` and returns true only when every offset it records lies inside the file; on the
// first failure it sets `error` and returns false, leaving `layout` partly filled.
bool parseLayout(const Bytes& file, Layout& layout, std::string& error) {
    const std::uint64_t size = file.size();
    if (size < kDosHeaderSize || file[0] != 'M' || file[1] != 'Z') {
        error = "not a Windows executable (no MZ header)";
        return false;
    }
    const std::uint32_t peOffset = get32(file, kNewHeaderPointer);
    // The fits check covers the signature and the whole COFF header, so the reads at coffHeader +
    // 2, 16 and 18 below stay in range.
    if (!fits(peOffset, 4 + kCoffHeaderSize, size) || std::memcmp(&file[peOffset], "PE\0\0", 4) != 0) {
        error = "not a Windows executable (no PE header)";
        return false;
    }
    layout.coffHeader = peOffset + 4;
    const std::uint32_t sectionCount = get16(file, layout.coffHeader + 2);
    layout.optionalHeaderSize = get16(file, layout.coffHeader + 16);
    const std::uint16_t characteristics = get16(file, layout.coffHeader + 18);
    if ((characteristics & kExecutableImage) == 0) {
        error = "not an executable image";
        return false;
    }
    if (sectionCount == 0 || sectionCount > kMaxSections) {
        error = "unexpected number of sections (" + std::to_string(sectionCount) + ")";
        return false;
    }
    layout.optionalHeader = layout.coffHeader + kCoffHeaderSize;
    // At least the two bytes of the magic must be present before it is read.
    if (!fits(layout.optionalHeader, layout.optionalHeaderSize, size) || layout.optionalHeaderSize < 2) {
        error = "truncated optional header";
        return false;
    }
    const std::uint16_t magic = get16(file, layout.optionalHeader);
    std::size_t fixedPart = 0;
    if (magic == kPe32Magic) {
        // The fixed part of the optional header is 96 bytes for PE32 and 112 for PE32+; its last 4
        // bytes hold the directory count, hence the - 4 below.
        fixedPart = 96;
    } else if (magic == kPe32PlusMagic) {
        fixedPart = 112;
    } else {
        error = "unknown optional header kind";
        return false;
    }
    if (layout.optionalHeaderSize < fixedPart) {
        error = "truncated optional header";
        return false;
    }
    layout.dataDirectoryCount = get32(file, layout.optionalHeader + fixedPart - 4);
    layout.dataDirectories = layout.optionalHeader + fixedPart;
    // At most 16 directories, and all of them must lie within the declared optional header size.
    if (layout.dataDirectoryCount > 16 ||
        fixedPart + 8 * std::size_t{layout.dataDirectoryCount} > layout.optionalHeaderSize) {
        error = "malformed data directory table";
        return false;
    }
    // Index 2 must exist, or there is nowhere to record the resource tree.
    if (layout.dataDirectoryCount <= kResourceDirectory) {
        error = "the executable has no slot for a resource directory";
        return false;
    }
    layout.sectionAlignment = get32(file, layout.optionalHeader + 32);
    layout.fileAlignment = get32(file, layout.optionalHeader + 36);
    layout.sizeOfHeaders = get32(file, layout.optionalHeader + 60);
    // File alignment must be a power of two from 512 to 65536, and section alignment a power of
    // two no smaller than it.
    if (!isPowerOfTwo(layout.fileAlignment) || layout.fileAlignment < 512 || layout.fileAlignment > 65536 ||
        !isPowerOfTwo(layout.sectionAlignment) || layout.sectionAlignment < layout.fileAlignment) {
        error = "unsupported section or file alignment";
        return false;
    }
    layout.sectionTable = layout.optionalHeader + layout.optionalHeaderSize;
    const std::uint64_t tableEnd = layout.sectionTable + std::uint64_t{sectionCount} * kSectionHeaderSize;
    // The section table follows the optional header and must end within SizeOfHeaders, which must
    // itself lie within the file.
    if (tableEnd > layout.sizeOfHeaders || layout.sizeOfHeaders > size) {
        error = "the section table does not fit the headers";
        return false;
    }
    // previousEnd forces sections into rising, non-overlapping address order, which writeResources
    // relies on when it places a new section after sections.back().
    std::uint64_t previousEnd = 0;
    for (std::uint32_t i = 0; i < sectionCount; ++i) {
        Section s;
        s.headerOffset = layout.sectionTable + std::size_t{i} * kSectionHeaderSize;
        s.virtualSize = get32(file, s.headerOffset + 8);
        s.virtualAddress = get32(file, s.headerOffset + 12);
        s.rawSize = get32(file, s.headerOffset + 16);
        s.rawPointer = get32(file, s.headerOffset + 20);
        // Sections with no raw data are exempt; any others must lie in the file and after the
        // headers.
        if (s.rawSize != 0 && (!fits(s.rawPointer, s.rawSize, size) || s.rawPointer < layout.sizeOfHeaders)) {
            error = "section " + std::to_string(i + 1) + " lies outside the file";
            return false;
        }
        if (s.virtualAddress % layout.sectionAlignment != 0 || s.virtualAddress < previousEnd ||
            s.virtualAddress < layout.sizeOfHeaders || s.end() > 0xFFFFFFFFull) {
            error = "section " + std::to_string(i + 1) + " has a bad address";
            return false;
        }
        previousEnd = s.end();
        layout.sections.push_back(s);
    }
    return true;
}

// Reads the bytes at an RVA from the section that holds them; null when no section's file data holds all.
const std::uint8_t* atRva(const Bytes& file, const Layout& layout, std::uint32_t rva, std::uint64_t length) {
    for (const Section& s : layout.sections) {
        // The first section whose address range holds `rva` answers, even when the bytes run past
        // its file data.
        if (rva < s.virtualAddress || rva >= s.end()) continue;
        const std::uint64_t into = rva - s.virtualAddress;
        // Only the part backed by file bytes counts; e.g. rawSize 0x200 with virtualSize 0x150
        // gives 0x150, and a virtual tail beyond rawSize returns null.
        const std::uint64_t available = std::min<std::uint64_t>(s.rawSize, s.extent());
        if (!fits(into, length, available)) return nullptr;
        return file.data() + s.rawPointer + into;
    }
    return nullptr;
}

// --- reading a tree ---------------------------------------------------------------------------------------

// A resource directory tree seen through the bytes from its root to the end of its section's file data.
class TreeReader {
  public:
    // Holds references, so the reader must not outlive `file` or `layout`; all offsets it follows
    // are relative to `root`, bounded by `length`.
    TreeReader(const Bytes& file, const Layout& layout, std::size_t root, std::size_t length)
        : file_(file), layout_(layout), root_(root), length_(length) {}

    // `path` is shared through the whole walk: each level overwrites its part and each leaf pushes
    // a copy.
    bool readAll(std::vector<PeResource>& out, std::string& error) {
        PeResource path;
        return readDirectory(0, 0, path, out, error);
    }

  private:
    bool readDirectory(std::uint32_t offset, int level, PeResource& path, std::vector<PeResource>& out,
                       std::string& error) {
        if (!fits(offset, 16, length_)) return fail(error, "a directory lies outside the tree");
        const std::size_t at = root_ + offset;
        // A directory's header gives the count of text-named entries at +12 and of numbered
        // entries at +14; their entries follow as one run of 8-byte pairs.
        const std::uint32_t count = std::uint32_t{get16(file_, at + 12)} + get16(file_, at + 14);
        // Offsets are widened to 64 bits so offset + 16 and the entry span cannot wrap.
        if (!fits(offset + 16ull, 8ull * count, length_))
            return fail(error, "a directory's entries are cut off");
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t entry = at + 16 + 8 * std::size_t{i};
            const std::uint32_t nameField = get32(file_, entry);
            const std::uint32_t dataField = get32(file_, entry + 4);
            PeKey key;
            // The high bit of the name field means the low bits give the offset of a
            // length-prefixed text.
            if (nameField & kSubdirectoryFlag) {
                if (!readText(nameField & ~kSubdirectoryFlag, key, error)) return false;
            } else if (nameField > 0xFFFF) {
                return fail(error, "an entry's number is out of range");
            } else {
                key = PeKey::ofNumber(static_cast<std::uint16_t>(nameField));
            }
            const bool isDirectory = (dataField & kSubdirectoryFlag) != 0;
            // Levels 0 and 1 must point at directories and level 2 at data entries; this also caps
            // the recursion at three levels even when an offset points back to an earlier
            // directory.
            if (isDirectory != (level < 2)) return fail(error, "the tree does not have three levels");
            if (level == 0) path.type = key;
            if (level == 1) path.name = key;
            if (isDirectory) {
                if (!readDirectory(dataField & ~kSubdirectoryFlag, level + 1, path, out, error)) return false;
                continue;
            }
            if (key.isText) return fail(error, "a language is given as a text");
            path.language = key.number;
            if (!readData(dataField, path, error)) return false;
            // Bounds the total work on a tree whose directories share subdirectories.
            if (out.size() >= kMaxResources) return fail(error, "too many resources");
            out.push_back(path);
        }
        return true;
    }

    // A text is a 16-bit unit count followed by that many UTF-16 units; a count of zero is
    // rejected.
    bool readText(std::uint32_t offset, PeKey& key, std::string& error) {
        if (!fits(offset, 2, length_)) return fail(error, "a name lies outside the tree");
        const std::uint16_t units = get16(file_, root_ + offset);
        if (units == 0 || !fits(offset + 2ull, 2ull * units, length_))
            return fail(error, "a name is cut off");
        key.isText = true;
        key.text.clear();
        for (std::uint16_t i = 0; i < units; ++i) {
            key.text.push_back(static_cast<char16_t>(get16(file_, root_ + offset + 2 + 2 * std::size_t{i})));
        }
        return true;
    }

    // A data entry is 16 bytes: the RVA of the bytes, their size, then two fields not read here.
    // The RVA is resolved through any section, not only the tree's.
    bool readData(std::uint32_t offset, PeResource& path, std::string& error) {
        if (!fits(offset, 16, length_)) return fail(error, "a data entry lies outside the tree");
        const std::uint32_t rva = get32(file_, root_ + offset);
        const std::uint32_t size = get32(file_, root_ + offset + 4);
        // For a zero size, file_.data() stands in only as a non-null pointer, and assign copies
        // nothing.
        const std::uint8_t* bytes = size == 0 ? file_.data() : atRva(file_, layout_, rva, size);
        if (!bytes) return fail(error, "a resource's bytes lie outside the file");
        path.bytes.assign(bytes, bytes + size);
        return true;
    }

    static bool fail(std::string& error, const char* why) {
        error = std::string("malformed resource tree: ") + why;
        return false;
    }

    const Bytes& file_;
    const Layout& layout_;
    std::size_t root_;
    std::size_t length_;
};

// The section whose start holds the resource tree; -1 when the file has no tree.
int resourceSection(const Bytes& file, const Layout& layout) {
    const std::uint32_t rva = get32(file, layout.directoryField(kResourceDirectory));
    // An RVA of zero means the file has no resource tree.
    if (rva == 0) return -1;
    for (std::size_t i = 0; i < layout.sections.size(); ++i) {
        const Section& s = layout.sections[i];
        if (rva >= s.virtualAddress && rva < s.end()) return static_cast<int>(i);
    }
    return -1;
}

// Leaves `out` empty and returns true when there is no tree; otherwise the reader sees the bytes
// from the tree's root to the end of its section's file data.
bool readTree(const Bytes& file, const Layout& layout, std::vector<PeResource>& out, std::string& error) {
    out.clear();
    const std::uint32_t rva = get32(file, layout.directoryField(kResourceDirectory));
    if (rva == 0) return true;
    const int index = resourceSection(file, layout);
    if (index < 0) {
        error = "malformed resource tree: its address lies in no section";
        return false;
    }
    const Section& s = layout.sections[static_cast<std::size_t>(index)];
    const std::uint64_t into = rva - s.virtualAddress;
    const std::uint64_t available = std::min<std::uint64_t>(s.rawSize, s.extent());
    // resourceSection already bounds `into` by the extent; this also requires the root to lie in
    // the file-backed part.
    if (into >= available) {
        error = "malformed resource tree: it has no bytes in the file";
        return false;
    }
    TreeReader reader(file, layout, s.rawPointer + into, available - into);
    return reader.readAll(out, error);
}

// --- writing a tree ---------------------------------------------------------------------------------------

struct LeafPlan {
    // Points into the vector handed to encodeTree, which must outlive the plan. Both offsets count
    // from the start of the tree.
    const PeResource* resource;
    std::uint32_t entryOffset = 0;
    std::uint32_t dataOffset = 0;
};

struct NamePlan {
    PeKey key;
    std::uint32_t directoryOffset = 0;
    std::uint32_t textOffset = 0;
    std::vector<LeafPlan> leaves;
};

struct TypePlan {
    PeKey key;
    std::uint32_t directoryOffset = 0;
    std::uint32_t textOffset = 0;
    std::vector<NamePlan> names;
};

// Finds the node with an equal key or appends one; the reference stays valid only until the next
// append to the same vector.
template <typename Node>
Node& nodeFor(std::vector<Node>& nodes, const PeKey& key) {
    for (Node& n : nodes) {
        if (n.key == key) return n;
    }
    nodes.push_back(Node{key, 0, 0, {}});
    return nodes.back();
}

// Only the two entry counts are written; the other header fields stay zero because the output
// buffer starts zero-filled. Since callers pass keys sorted text-first, the named count at +12
// covers the first entries, as the layout requires.
void writeDirectoryHeader(Bytes& out, std::size_t at, const std::vector<PeKey>& keys) {
    const auto named = std::count_if(keys.begin(), keys.end(), [](const PeKey& k) { return k.isText; });
    put16(out, at + 12, static_cast<std::uint16_t>(named));
    put16(out, at + 14, static_cast<std::uint16_t>(keys.size() - static_cast<std::size_t>(named)));
}

// A text key as the tree stores it: its length in UTF-16 units, then the units, no final NUL.
void writeText(Bytes& out, std::size_t at, const PeKey& key) {
    if (!key.isText) return;
    put16(out, at, static_cast<std::uint16_t>(key.text.size()));
    for (std::size_t u = 0; u < key.text.size(); ++u)
        put16(out, at + 2 + 2 * u, key.text[u]);
}

// A text key stores the flag with its text offset, a number is stored as is; `target` already
// carries the flag when it is a directory.
void writeEntry(Bytes& out, std::size_t at, const PeKey& key, std::uint32_t textOffset,
                std::uint32_t target) {
    put32(out, at, key.isText ? (kSubdirectoryFlag | textOffset) : key.number);
    put32(out, at + 4, target);
}

// Lays the tree out as directories, then texts, then data entries, then the bytes (8-byte aligned), and
// writes it for a section that starts at `sectionRva`. Empty when it would not fit a section.
std::optional<Bytes> encodeTree(const std::vector<PeResource>& resources, std::uint32_t sectionRva) {
    std::vector<TypePlan> types;
    for (const PeResource& r : resources) {
        // Groups resources by type, then by name, before sorting, so each type and name gets one
        // directory.
        nodeFor(nodeFor(types, r.type).names, r.name).leaves.push_back(LeafPlan{&r});
    }
    // PeKey ordering puts text keys before numbers, which is the order the directory counts
    // expect.
    std::sort(types.begin(), types.end(), [](const TypePlan& a, const TypePlan& b) { return a.key < b.key; });
    for (TypePlan& t : types) {
        std::sort(t.names.begin(), t.names.end(),
                  [](const NamePlan& a, const NamePlan& b) { return a.key < b.key; });
        for (NamePlan& n : t.names) {
            std::sort(n.leaves.begin(), n.leaves.end(), [](const LeafPlan& a, const LeafPlan& b) {
                return a.resource->language < b.resource->language;
            });
        }
    }

    // Root directory: a 16-byte header plus 8 bytes per entry. With two types, the first holding
    // three names, the root takes 32 bytes, the first type directory starts at 32 and takes 16 +
    // 24 = 40, so the next starts at 72.
    std::uint64_t position = 16 + 8 * std::uint64_t{types.size()};
    for (TypePlan& t : types) {
        t.directoryOffset = static_cast<std::uint32_t>(position);
        position += 16 + 8 * std::uint64_t{t.names.size()};
    }
    // All name directories come after all type directories, so every directory offset is known
    // before any entry is written.
    for (TypePlan& t : types) {
        for (NamePlan& n : t.names) {
            n.directoryOffset = static_cast<std::uint32_t>(position);
            position += 16 + 8 * std::uint64_t{n.leaves.size()};
        }
    }
    // Only text keys take space: a 2-byte length plus 2 bytes per unit.
    auto placeText = [&position](const PeKey& key, std::uint32_t& offset) {
        if (!key.isText) return;
        offset = static_cast<std::uint32_t>(position);
        position += 2 + 2 * std::uint64_t{key.text.size()};
    };
    for (TypePlan& t : types) {
        placeText(t.key, t.textOffset);
        for (NamePlan& n : t.names)
            placeText(n.key, n.textOffset);
    }
    // Data entries start on a 4-byte boundary after the texts.
    position = alignUp(position, 4);
    for (TypePlan& t : types) {
        for (NamePlan& n : t.names) {
            for (LeafPlan& leaf : n.leaves) {
                leaf.entryOffset = static_cast<std::uint32_t>(position);
                position += 16;
            }
        }
    }
    for (TypePlan& t : types) {
        for (NamePlan& n : t.names) {
            for (LeafPlan& leaf : n.leaves) {
                // Each resource's bytes start 8-aligned; checking inside the loop stops the offset
                // before it could reach the flag bit or be truncated by the cast.
                position = alignUp(position, 8);
                if (position >= kSubdirectoryFlag) return std::nullopt;
                leaf.dataOffset = static_cast<std::uint32_t>(position);
                position += leaf.resource->bytes.size();
            }
        }
    }
    // Offsets must stay clear of the directory flag, and RVAs inside 32 bits.
    if (position >= kSubdirectoryFlag || position > 0xFFFFFFFFull - sectionRva) return std::nullopt;

    // Zero-filled, so all padding and unset header fields are zero.
    Bytes out(static_cast<std::size_t>(position), 0);
    auto keysOf = [](const auto& nodes) {
        std::vector<PeKey> keys;
        for (const auto& n : nodes)
            keys.push_back(n.key);
        return keys;
    };
    writeDirectoryHeader(out, 0, keysOf(types));
    for (std::size_t i = 0; i < types.size(); ++i) {
        const TypePlan& t = types[i];
        writeEntry(out, 16 + 8 * i, t.key, t.textOffset, kSubdirectoryFlag | t.directoryOffset);
        writeDirectoryHeader(out, t.directoryOffset, keysOf(t.names));
        for (std::size_t j = 0; j < t.names.size(); ++j) {
            const NamePlan& n = t.names[j];
            writeEntry(out, t.directoryOffset + 16 + 8 * j, n.key, n.textOffset,
                       kSubdirectoryFlag | n.directoryOffset);
            std::vector<PeKey> languages;
            for (const LeafPlan& leaf : n.leaves)
                languages.push_back(PeKey::ofNumber(leaf.resource->language));
            writeDirectoryHeader(out, n.directoryOffset, languages);
            for (std::size_t k = 0; k < n.leaves.size(); ++k) {
                const LeafPlan& leaf = n.leaves[k];
                writeEntry(out, n.directoryOffset + 16 + 8 * k, languages[k], 0, leaf.entryOffset);
                const auto size = static_cast<std::uint32_t>(leaf.resource->bytes.size());
                // A data entry records an RVA, not a tree offset, which is why the tree must be
                // encoded for the section address it will have.
                put32(out, leaf.entryOffset, sectionRva + leaf.dataOffset);
                put32(out, leaf.entryOffset + 4, size);
                if (size > 0) std::memcpy(&out[leaf.dataOffset], leaf.resource->bytes.data(), size);
            }
        }
    }
    // Texts go in last, into the spaces reserved by placeText.
    for (const TypePlan& t : types) {
        writeText(out, t.textOffset, t.key);
        for (const NamePlan& n : t.names)
            writeText(out, n.textOffset, n.key);
    }
    return out;
}

// The checksum the loader checks for drivers: 16-bit one's-complement-style sum of the file, plus its size.
std::uint32_t imageChecksum(const Bytes& file, std::size_t checksumField) {
    std::uint64_t sum = 0;
    for (std::size_t at = 0; at < file.size(); at += 2) {
        // Skips both 16-bit halves of the checksum field, so its old value does not affect the
        // sum.
        if (at == checksumField || at == checksumField + 2) continue;
        // An odd final byte is taken as a word with a zero high byte.
        const std::uint32_t word = file[at] | (at + 1 < file.size() ? file[at + 1] << 8 : 0);
        sum += word;
        // Folding the carry each step keeps the running sum near 16 bits; the fold after the loop
        // absorbs the last carry.
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint32_t>(sum + file.size());
}

// The resources of the new tree: the new ones first (the first of a type and name wins), then the old ones
// whose type and name no new one has.
std::vector<PeResource> mergeResources(std::vector<PeResource> old, std::vector<PeResource> added) {
    std::vector<PeResource> merged;
    auto taken = [&merged](const PeResource& r) {
        return std::any_of(merged.begin(), merged.end(),
                           [&r](const PeResource& m) { return m.type == r.type && m.name == r.name; });
    };
    for (PeResource& r : added) {
        // Among added resources sharing a type and name, only the first is kept.
        if (!taken(r)) merged.push_back(std::move(r));
    }
    const std::size_t addedCount = merged.size();
    for (PeResource& r : old) {
        // Old resources are checked only against the added ones, so old entries that differ only
        // in language all survive together. For example, old ICON 1 in two languages both stay
        // unless an added ICON 1 exists, in which case both go.
        const bool replaced =
            std::any_of(merged.begin(), merged.begin() + static_cast<std::ptrdiff_t>(addedCount),
                        [&r](const PeResource& m) { return m.type == r.type && m.name == r.name; });
        if (!replaced) merged.push_back(std::move(r));
    }
    return merged;
}

}  // namespace

// Numbers pass through; an empty text has no key; "#" with one to five digits becomes a number
// when it is at most 0xFFFF, so "#65536" and "#12a" stay texts. Any other text must be ASCII
// without NUL and is upper-cased.
std::optional<PeKey> PeKey::of(const basalt::image::ResourceKey& key) {
    if (!key.isText) return ofNumber(key.number);
    if (key.text.empty()) return std::nullopt;
    // "#123" is how the resource functions spell the number 123.
    if (key.text.size() > 1 && key.text.size() <= 6 && key.text[0] == '#') {
        std::uint32_t value = 0;
        bool digits = true;
        for (std::size_t i = 1; i < key.text.size(); ++i) {
            digits = digits && key.text[i] >= '0' && key.text[i] <= '9';
            // The value is built even past a non-digit, but it is used only when every character
            // was a digit; five digits reach at most 99999, well inside 32 bits.
            value = value * 10 + static_cast<std::uint32_t>(key.text[i] - '0');
        }
        if (digits && value <= 0xFFFF) return ofNumber(static_cast<std::uint16_t>(value));
    }
    PeKey result;
    result.isText = true;
    for (char c : key.text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0 || byte >= 0x80) return std::nullopt;
        // Lower-case ASCII letters are raised to upper case, e.g. "icon" becomes "ICON".
        result.text.push_back(static_cast<char16_t>(byte >= 'a' && byte <= 'z' ? byte - 'a' + 'A' : byte));
    }
    return result;
}

std::strong_ordering operator<=>(const PeKey& a, const PeKey& b) {
    // Every text key orders before every number; texts compare unit by unit.
    if (a.isText != b.isText) return a.isText ? std::strong_ordering::less : std::strong_ordering::greater;
    if (!a.isText) return a.number <=> b.number;
    return a.text.compare(b.text) <=> 0;
}

bool looksLikePe(const std::vector<std::uint8_t>& file) {
    // Checks only the two-byte MZ mark; readResources does the full header checks.
    return file.size() >= 2 && file[0] == 'M' && file[1] == 'Z';
}

bool readResources(const std::vector<std::uint8_t>& file, std::vector<PeResource>& resources,
                   std::string& error) {
    Layout layout;
    return parseLayout(file, layout, error) && readTree(file, layout, resources, error);
}

// Steps run in a fixed order: parse, read the old tree, convert and merge, drop the signature,
// choose the section, encode, place, patch headers, checksum. Work happens on a copy, so `file`
// changes only on success.
bool writeResources(std::vector<std::uint8_t>& file, const std::vector<basalt::image::Resource>& added,
                    std::string& error) {
    Layout layout;
    if (!parseLayout(file, layout, error)) return false;
    std::vector<PeResource> old;
    if (!readTree(file, layout, old, error)) return false;
    std::vector<PeResource> fresh;
    for (const basalt::image::Resource& r : added) {
        const auto type = PeKey::of(r.type);
        const auto name = PeKey::of(r.name);
        if (!type || !name) {
            error = "resource types and names of a Windows executable must be plain ASCII texts or numbers";
            return false;
        }
        // Every added resource gets kNeutralLanguage, and its bytes are copied.
        fresh.push_back(PeResource{*type, *name, kNeutralLanguage, r.bytes});
    }
    const std::vector<PeResource> merged = mergeResources(std::move(old), std::move(fresh));

    Bytes out = file;
    // A signature does not survive the change; when it is the file's tail it goes with its directory entry.
    if (layout.dataDirectoryCount > kCertificateDirectory) {
        const std::size_t field = layout.directoryField(kCertificateDirectory);
        const std::uint64_t at = get32(out, field);
        const std::uint64_t size = get32(out, field + 4);
        // The certificate entry's first field is a file offset; the signature is cut off only when
        // it ends the file, but the entry is cleared either way.
        if (at != 0 && at + size == out.size()) out.resize(static_cast<std::size_t>(at));
        put32(out, field, 0);
        put32(out, field + 4, 0);
    }

    // Reuse the old resource section when it is the last one, in memory and in the file.
    const int oldIndex = resourceSection(file, layout);
    const Section* reused = nullptr;
    // Reuse needs the resource section to be last, the tree to start at its start, and its raw
    // data to reach the end of the file; then the file is cut at its raw start and the section
    // header is rewritten in place.
    if (oldIndex >= 0 && static_cast<std::size_t>(oldIndex) + 1 == layout.sections.size()) {
        const Section& last = layout.sections.back();
        const bool startsTree = get32(file, layout.directoryField(kResourceDirectory)) == last.virtualAddress;
        if (startsTree && last.rawSize > 0 && std::uint64_t{last.rawPointer} + last.rawSize >= out.size()) {
            reused = &last;
        }
    }
    Section target;
    // Stays zero for a new section, so nothing is subtracted from the initialised-data total.
    std::uint32_t oldRawSize = 0;
    std::uint32_t sectionCount = static_cast<std::uint32_t>(layout.sections.size());
    if (reused) {
        target = *reused;
        oldRawSize = reused->rawSize;
        out.resize(reused->rawPointer);
    } else {
        if (sectionCount + 1 > kMaxSections) {
            error = "the executable has too many sections to add a resource section";
            return false;
        }
        // A new header goes right after the last one, and must fit inside SizeOfHeaders without
        // running into any section's raw data.
        target.headerOffset = layout.sectionTable + std::size_t{sectionCount} * kSectionHeaderSize;
        const std::size_t headerEnd = target.headerOffset + kSectionHeaderSize;
        const bool overlapsData =
            std::any_of(layout.sections.begin(), layout.sections.end(),
                        [&](const Section& s) { return s.rawSize > 0 && headerEnd > s.rawPointer; });
        if (headerEnd > layout.sizeOfHeaders || overlapsData) {
            error = "the executable's headers have no room for another section";
            return false;
        }
        // E.g. a last section ending at 0x5123 with 0x1000 alignment puts the new one at 0x6000;
        // its raw data goes at the file end rounded to the file alignment.
        const std::uint64_t address = alignUp(layout.sections.back().end(), layout.sectionAlignment);
        const std::uint64_t place = alignUp(out.size(), layout.fileAlignment);
        if (address > 0xFFFFFFFFull || place > 0xFFFFFFFFull) {
            error = "the executable is too large to take a resource section";
            return false;
        }
        target.virtualAddress = static_cast<std::uint32_t>(address);
        target.rawPointer = static_cast<std::uint32_t>(place);
        ++sectionCount;
    }

    // Encoded only once the section's RVA is fixed, since data entries hold RVAs.
    const std::optional<Bytes> tree = encodeTree(merged, target.virtualAddress);
    const std::uint64_t rawSize = tree ? alignUp(tree->size(), layout.fileAlignment) : 0;
    // The new section is last, so its aligned end is the new SizeOfImage.
    const std::uint64_t imageSize =
        alignUp(std::uint64_t{target.virtualAddress} + (tree ? tree->size() : 0), layout.sectionAlignment);
    if (!tree || imageSize > 0xFFFFFFFFull || target.rawPointer + rawSize > 0xFFFFFFFFull) {
        error = "the resources are too large for a Windows executable";
        return false;
    }
    const auto treeSize = static_cast<std::uint32_t>(tree->size());
    // Pads with zeros up to the raw start; in the reused case the file is already that long.
    out.resize(target.rawPointer, 0);
    out.insert(out.end(), tree->begin(), tree->end());
    // Pads the raw data to a whole number of file-alignment units.
    out.resize(static_cast<std::size_t>(target.rawPointer + rawSize), 0);

    const std::size_t h = target.headerOffset;
    // The header is cleared, then given the name, the tree size as VirtualSize, address, raw size,
    // raw pointer and, at offset 36, the characteristics.
    std::memset(&out[h], 0, kSectionHeaderSize);
    std::memcpy(&out[h], ".rsrc", 5);
    put32(out, h + 8, treeSize);
    put32(out, h + 12, target.virtualAddress);
    put32(out, h + 16, static_cast<std::uint32_t>(rawSize));
    put32(out, h + 20, target.rawPointer);
    put32(out, h + 36, kInitialisedReadOnlyData);
    put16(out, layout.coffHeader + 2, static_cast<std::uint16_t>(sectionCount));
    put32(out, layout.sizeOfImageField(), static_cast<std::uint32_t>(imageSize));
    const std::uint32_t initialised = get32(out, layout.initialisedDataField());
    // Swaps the old section's raw size for the new one in SizeOfInitializedData, clamping at zero.
    put32(out, layout.initialisedDataField(),
          (initialised > oldRawSize ? initialised - oldRawSize : 0) + static_cast<std::uint32_t>(rawSize));
    put32(out, layout.directoryField(kResourceDirectory), target.virtualAddress);
    put32(out, layout.directoryField(kResourceDirectory) + 4, treeSize);
    // The checksum is computed last because it covers every other byte.
    put32(out, layout.checksumField(), 0);
    put32(out, layout.checksumField(), imageChecksum(out, layout.checksumField()));
    file = std::move(out);
    return true;
}

}  // namespace basalt_tool::pe
