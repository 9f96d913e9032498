// The resource container that carries a program (and any other resources) inside a native executable.
//
// Linux executables have no resource section, so the build tool appends one: the resource bytes, then a
// directory, then a fixed 32-byte footer that ends the file. The run-time reads its own file backwards from
// the footer. Every offset and size read from the file is checked against the file's size before use; a
// container that fails any check is treated as "no resources", never as an error. docs/resource-container.md
// describes the layout byte by byte.
//
// A resource is found by (type, name). Each of the two is either a 16-bit number or a text; texts compare
// without regard to ASCII letter case, numbers never equal texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace basalt::image {

inline constexpr char kContainerMagic[8] = {'B', 'A', 'S', 'A', 'L', 'T', 'R', 'C'};
inline constexpr std::uint32_t kContainerVersion = 1;
inline constexpr std::uint64_t kFooterSize = 32;
inline constexpr std::uint32_t kMaxEntries = 4096;
inline constexpr std::uint64_t kMaxDirectorySize = 1u << 20;

struct ResourceKey {
    bool isText = false;
    std::uint16_t number = 0;
    std::string text;  // 1..255 bytes when isText

    static ResourceKey ofNumber(std::uint16_t n) { return ResourceKey{false, n, {}}; }
    static ResourceKey ofText(std::string t) { return ResourceKey{true, 0, std::move(t)}; }
    bool matches(const ResourceKey& other) const;
};

struct Resource {
    ResourceKey type;
    ResourceKey name;
    std::vector<std::uint8_t> bytes;
};

// Where a resource's bytes lie in the file.
struct ResourceLocation {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// Random access to the file being searched (the run-time's own executable, or a buffer in tests).
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Reads exactly `count` bytes at `offset`; false when that is not possible.
    virtual bool read(std::uint64_t offset, std::uint64_t count, std::uint8_t* out) const = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool read(std::uint64_t offset, std::uint64_t count, std::uint8_t* out) const override;

private:
    const std::vector<std::uint8_t>& bytes_;
};

// The bytes to append to a file of `hostSize` bytes so that it carries `resources`. Fails (empty optional)
// when a text key is empty or longer than 255 bytes, or when there are too many entries.
std::optional<std::vector<std::uint8_t>> encodeContainer(const std::vector<Resource>& resources,
                                                         std::uint64_t hostSize);

// Finds a resource in a file that ends with a container. No container, a malformed one, or no such
// resource: an empty optional.
std::optional<ResourceLocation> findResource(const ByteSource& file, const ResourceKey& type,
                                             const ResourceKey& name);

// Where the container starts, so a tool can strip an existing one; the file size when there is none.
std::uint64_t containerStart(const ByteSource& file);

}  // namespace basalt::image
