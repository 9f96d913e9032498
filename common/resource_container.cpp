/*
 * Encodes and decodes the container appended to an executable. encodeContainer lays out the
 * resource bytes, then a directory, then the 32-byte footer. findResource and containerStart both
 * begin with readFooter, copy the whole directory into memory and walk it with Cursor, so no field
 * is read past the copied bytes. Every multi-byte field is little-endian. A failed check ends with
 * an empty optional or the file size, never an error.
 */
#include "common/resource_container.h"

#include <cstring>

namespace basalt::image {
namespace {

// Folds only A–Z, so bytes outside ASCII letters must match exactly in ResourceKey::matches.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Writes the low byte first, e.g. 0x1234 becomes 34 12; putU32 and putU64 follow the same order.
void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void putU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Walks from the last byte down so that p[0] ends up as the lowest byte, e.g. {0x34, 0x12} with
// bytes 2 gives 0x1234; bytes must not exceed 8.
std::uint64_t getLE(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// A number key is written as tag 0 plus two bytes, and a text key as tag 1, a length byte and the
// text. A text of 0 or more than 255 bytes is refused because the length must fit one byte and
// Cursor::key rejects length 0.
bool putKey(std::vector<std::uint8_t>& out, const ResourceKey& key) {
    if (!key.isText) {
        out.push_back(0);
        putU16(out, key.number);
        return true;
    }
    if (key.text.empty() || key.text.size() > 255) return false;
    out.push_back(1);
    out.push_back(static_cast<std::uint8_t>(key.text.size()));
    out.insert(out.end(), key.text.begin(), key.text.end());
    return true;
}

// Reads directory bytes with a cursor that can never pass the end.
class Cursor {
public:
    Cursor(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    bool take(std::size_t n, const std::uint8_t*& out) {
        // Compares against size minus position, which cannot wrap because pos_ never exceeds the
        // size.
        if (bytes_.size() - pos_ < n) return false;
        out = bytes_.data() + pos_;
        pos_ += n;
        return true;
    }
    // Reads the layout that putKey writes; any tag other than 0 or 1 counts as malformed.
    bool key(ResourceKey& k) {
        const std::uint8_t* p = nullptr;
        if (!take(1, p)) return false;
        if (*p == 0) {
            if (!take(2, p)) return false;
            k = ResourceKey::ofNumber(static_cast<std::uint16_t>(getLE(p, 2)));
            return true;
        }
        if (*p != 1 || !take(1, p)) return false;
        const std::size_t length = *p;
        if (length == 0 || !take(length, p)) return false;
        k = ResourceKey::ofText(std::string(reinterpret_cast<const char*>(p), length));
        return true;
    }

private:
    // Holds a reference, so the directory vector must outlive the cursor.
    const std::vector<std::uint8_t>& bytes_;
    std::size_t pos_ = 0;
};

struct Footer {
    std::uint32_t entryCount = 0;
    std::uint64_t directoryOffset = 0;
    std::uint64_t directorySize = 0;
};

// Footer layout: magic at 0, version at 8, entry count at 12, directory offset at 16, directory
// size at 24. The directory must end exactly where the footer begins, which keeps the offset and
// size inside the file.
std::optional<Footer> readFooter(const ByteSource& file) {
    const std::uint64_t fileSize = file.size();
    if (fileSize < kFooterSize) return std::nullopt;
    std::uint8_t raw[kFooterSize];
    if (!file.read(fileSize - kFooterSize, kFooterSize, raw)) return std::nullopt;
    if (std::memcmp(raw, kContainerMagic, sizeof kContainerMagic) != 0) return std::nullopt;
    if (getLE(raw + 8, 4) != kContainerVersion) return std::nullopt;
    Footer f;
    f.entryCount = static_cast<std::uint32_t>(getLE(raw + 12, 4));
    f.directoryOffset = getLE(raw + 16, 8);
    f.directorySize = getLE(raw + 24, 8);
    const std::uint64_t directoryEnd = fileSize - kFooterSize;
    if (f.entryCount > kMaxEntries || f.directorySize > kMaxDirectorySize) return std::nullopt;
    // The subtraction cannot wrap because the offset was first checked to be at most directoryEnd.
    if (f.directoryOffset > directoryEnd || f.directorySize != directoryEnd - f.directoryOffset) {
        return std::nullopt;
    }
    return f;
}

}  // namespace

bool ResourceKey::matches(const ResourceKey& other) const {
    if (isText != other.isText) return false;
    if (!isText) return number == other.number;
    if (text.size() != other.text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (lowerAscii(text[i]) != lowerAscii(other.text[i])) return false;
    }
    return true;
}

// The offset is checked before size minus offset is computed, so that difference cannot underflow;
// a zero-byte read at the very end succeeds.
bool MemorySource::read(std::uint64_t offset, std::uint64_t count, std::uint8_t* out) const {
    if (offset > bytes_.size() || count > bytes_.size() - offset) return false;
    if (count > 0) std::memcpy(out, bytes_.data() + offset, count);
    return true;
}

// Directory offsets are absolute in the final file: hostSize plus the bytes already emitted. With
// hostSize 1000 and resources of 10 and 20 bytes, the entries point at 1000 and 1010 and the
// directory starts at 1030. Partial output is dropped on any failure.
std::optional<std::vector<std::uint8_t>> encodeContainer(const std::vector<Resource>& resources,
                                                         std::uint64_t hostSize) {
    if (resources.size() > kMaxEntries) return std::nullopt;
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> directory;
    for (const Resource& r : resources) {
        putU64(directory, hostSize + out.size());
        putU64(directory, r.bytes.size());
        if (!putKey(directory, r.type) || !putKey(directory, r.name)) return std::nullopt;
        out.insert(out.end(), r.bytes.begin(), r.bytes.end());
    }
    if (directory.size() > kMaxDirectorySize) return std::nullopt;
    const std::uint64_t directoryOffset = hostSize + out.size();
    out.insert(out.end(), directory.begin(), directory.end());
    out.insert(out.end(), std::begin(kContainerMagic), std::end(kContainerMagic));
    putU32(out, kContainerVersion);
    putU32(out, static_cast<std::uint32_t>(resources.size()));
    putU64(out, directoryOffset);
    putU64(out, directory.size());
    return out;
}

std::optional<ResourceLocation> findResource(const ByteSource& file, const ResourceKey& type,
                                             const ResourceKey& name) {
    const std::optional<Footer> footer = readFooter(file);
    if (!footer) return std::nullopt;
    std::vector<std::uint8_t> directory(footer->directorySize);
    if (!file.read(footer->directoryOffset, directory.size(), directory.data())) return std::nullopt;
    Cursor cursor(directory);
    // Entries are read in order and the first match returns, so with duplicate keys only the
    // earliest is found; a malformed entry before the match fails the whole search.
    for (std::uint32_t i = 0; i < footer->entryCount; ++i) {
        const std::uint8_t* p = nullptr;
        if (!cursor.take(16, p)) return std::nullopt;
        ResourceLocation where{getLE(p, 8), getLE(p + 8, 8)};
        ResourceKey entryType;
        ResourceKey entryName;
        if (!cursor.key(entryType) || !cursor.key(entryName)) return std::nullopt;
        // Resource bytes must lie wholly before the directory.
        if (where.offset > footer->directoryOffset || where.size > footer->directoryOffset - where.offset) {
            return std::nullopt;
        }
        if (entryType.matches(type) && entryName.matches(name)) return where;
    }
    return std::nullopt;
}

// Takes the smallest resource offset, or the directory offset when there are no entries, so
// cutting the file there removes the whole container. Any parse failure returns the file size,
// meaning there is nothing to strip.
std::uint64_t containerStart(const ByteSource& file) {
    const std::optional<Footer> footer = readFooter(file);
    if (!footer) return file.size();
    std::vector<std::uint8_t> directory(footer->directorySize);
    if (!file.read(footer->directoryOffset, directory.size(), directory.data())) return file.size();
    std::uint64_t start = footer->directoryOffset;
    Cursor cursor(directory);
    for (std::uint32_t i = 0; i < footer->entryCount; ++i) {
        const std::uint8_t* p = nullptr;
        if (!cursor.take(16, p)) return file.size();
        ResourceKey skipped;
        if (!cursor.key(skipped) || !cursor.key(skipped)) return file.size();
        const std::uint64_t offset = getLE(p, 8);
        if (offset < start) start = offset;
    }
    return start;
}

}  // namespace basalt::image
