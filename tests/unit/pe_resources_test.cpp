// The PE resource writer: resources written into a small hand-made executable are read back by the
// reader, the headers the loader relies on are checked field by field, and malformed files are refused.
#include "tools/basalt/pe_resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/image_format.h"
#include "tools/basalt/binder.h"

namespace basalt_tool::pe {
namespace {

using basalt::image::Resource;
using basalt::image::ResourceKey;
using Bytes = std::vector<std::uint8_t>;

// Offsets in the hand-made executable.
constexpr std::size_t kPe = 0x40;                     // "PE\0\0"
// The COFF header follows the four-byte signature, and its 20 bytes lead to the optional header.
constexpr std::size_t kCoff = kPe + 4;                // the COFF header
constexpr std::size_t kOptional = kCoff + 20;         // the PE32 optional header
// Data directories are eight bytes each (address, size), and the resource directory is entry 2, at
// kDirectories + 16.
constexpr std::size_t kDirectories = kOptional + 96;  // 16 data directories
// The section table starts right after the 0xE0-byte optional header, at 0x138; each header is 40
// bytes, so two end at 0x188 and a third would end at 0x1B0.
constexpr std::size_t kSectionTable = kOptional + 0xE0;

// The top byte is widened before the 24-bit shift so that a byte of 0x80 or more is not shifted
// into the sign bit of an int.
std::uint32_t get32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t get16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// All fields are little-endian, low byte first.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
void put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// A 32-bit executable as a linker lays it out: headers in the first 0x200 bytes, .text at RVA 0x1000 and
// .data at RVA 0x2000, each with 0x200 bytes of file data, 0x600 bytes in all; no resources.
Bytes smallExecutable() {
    Bytes b(0x600, 0);
    b[0] = 'M';
    b[1] = 'Z';
    // Offset 0x3C holds the file offset of the PE signature.
    put32(b, 0x3C, kPe);
    std::memcpy(&b[kPe], "PE\0\0", 4);
    put16(b, kCoff, 0x14C);            // i386
    put16(b, kCoff + 2, 2);            // sections
    put16(b, kCoff + 16, 0xE0);        // optional header size
    put16(b, kCoff + 18, 0x0102);      // executable, 32-bit
    put16(b, kOptional, 0x10B);        // PE32
    put32(b, kOptional + 8, 0x200);    // initialised data
    put32(b, kOptional + 32, 0x1000);  // section alignment
    put32(b, kOptional + 36, 0x200);   // file alignment
    // The image ends where .data's 0x1000-aligned span ends, at 0x3000.
    put32(b, kOptional + 56, 0x3000);  // size of image
    put32(b, kOptional + 60, 0x200);   // size of headers
    // The checksum is non-zero so that a test can see the writer recompute it.
    put32(b, kOptional + 64, 0x1234);  // checksum
    put32(b, kOptional + 92, 16);      // data directories
    const char* names[] = {".text", ".data"};
    for (std::size_t i = 0; i < 2; ++i) {
        // In each header, +8 is the virtual size, +12 the address, +16 the raw size and +20 the
        // file offset, which puts .text's data at 0x200 and .data's at 0x400.
        const std::size_t h = kSectionTable + 40 * i;
        std::memcpy(&b[h], names[i], std::strlen(names[i]));
        put32(b, h + 8, 0x10);
        put32(b, h + 12, static_cast<std::uint32_t>(0x1000 * (i + 1)));
        put32(b, h + 16, 0x200);
        put32(b, h + 20, static_cast<std::uint32_t>(0x200 * (i + 1)));
    }
    // Section data gets a non-zero pattern so that any moved or overwritten byte shows up in
    // comparisons.
    for (std::size_t i = 0x200; i < b.size(); ++i)
        b[i] = static_cast<std::uint8_t>(i * 7);
    return b;
}

Resource resource(ResourceKey type, ResourceKey name, Bytes bytes) {
    return Resource{std::move(type), std::move(name), std::move(bytes)};
}

PeKey text(const char16_t* t) {
    PeKey k;
    k.isText = true;
    k.text = t;
    return k;
}

// EXPECT rather than ASSERT is used because gtest's ASSERT macros work only in functions that
// return void.
std::vector<PeResource> readBack(const Bytes& file) {
    std::vector<PeResource> found;
    std::string error;
    EXPECT_TRUE(readResources(file, found, error)) << error;
    return found;
}

// Text keys come back upper-cased and ahead of numbers, numbers come back ascending, and "#300" is
// read as the number 300.
TEST(PeResources, WrittenResourcesReadBackSortedTextsFirstInUpperCase) {
    Bytes file = smallExecutable();
    std::string error;
    ASSERT_TRUE(
        writeResources(file,
                       {resource(ResourceKey::ofNumber(10), ResourceKey::ofText("E5D3A5CE"), {1, 2, 3}),
                        resource(ResourceKey::ofText("wave"), ResourceKey::ofNumber(7), {9}),
                        resource(ResourceKey::ofNumber(10), ResourceKey::ofText("data"), {}),
                        resource(ResourceKey::ofNumber(10), ResourceKey::ofText("#300"), {4, 5}),
                        resource(ResourceKey::ofNumber(3), ResourceKey::ofNumber(1), Bytes(1000, 0xAB))},
                       error))
        << error;
    const auto found = readBack(file);
    // Five resources go in with no duplicate keys, so all five come out.
    ASSERT_EQ(found.size(), 5u);
    // Types: the text WAVE, then 3, then 10; RCDATA's names: DATA, E5D3A5CE, then the number 300.
    EXPECT_EQ(found[0].type, text(u"WAVE"));
    EXPECT_EQ(found[0].name, PeKey::ofNumber(7));
    EXPECT_EQ(found[1].type, PeKey::ofNumber(3));
    EXPECT_EQ(found[1].bytes, Bytes(1000, 0xAB));
    EXPECT_EQ(found[2].name, text(u"DATA"));
    EXPECT_TRUE(found[2].bytes.empty());
    EXPECT_EQ(found[3].name, text(u"E5D3A5CE"));
    EXPECT_EQ(found[3].bytes, (Bytes{1, 2, 3}));
    EXPECT_EQ(found[4].name, PeKey::ofNumber(300));
    for (const PeResource& r : found)
        EXPECT_EQ(r.language, kNeutralLanguage);
}

// The first write on an image with no resources appends a third section after .data.
TEST(PeResources, NewSectionFollowsTheLastOneAndTheHeadersAgree) {
    const Bytes original = smallExecutable();
    Bytes file = original;
    std::string error;
    ASSERT_TRUE(writeResources(
        file, {resource(ResourceKey::ofNumber(10), ResourceKey::ofText("A"), Bytes(700, 1))}, error));
    EXPECT_EQ(get16(file, kCoff + 2), 3);
    const std::size_t h = kSectionTable + 80;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[h]), 5), ".rsrc");
    const std::uint32_t virtualSize = get32(file, h + 8);
    const std::uint32_t address = get32(file, h + 12);
    const std::uint32_t rawSize = get32(file, h + 16);
    const std::uint32_t rawPointer = get32(file, h + 20);
    // The new section takes the next 0x1000-aligned address after .data and starts at the old end
    // of the file.
    EXPECT_EQ(address, 0x3000u);
    EXPECT_EQ(rawPointer, 0x600u);
    EXPECT_EQ(rawSize % 0x200, 0u);
    EXPECT_GE(rawSize, virtualSize);
    // The virtual size covers the 700 data bytes plus the directory tree, and the raw size is that
    // figure rounded up to the 0x200 file alignment.
    EXPECT_GT(virtualSize, 700u);
    EXPECT_EQ(file.size(), rawPointer + rawSize);
    EXPECT_EQ(get32(file, h + 36), 0x40000040u);
    // Size of image grows by the virtual size rounded to 0x1000; any virtual size from 1 to 0x1000
    // gives 0x4000.
    EXPECT_EQ(get32(file, kOptional + 56), 0x3000u + (virtualSize + 0xFFF) / 0x1000 * 0x1000);
    // Initialised data becomes .data's 0x200 plus the new raw size.
    EXPECT_EQ(get32(file, kOptional + 8), 0x200u + rawSize);
    // The resource directory entry points at the section and spans its virtual size.
    EXPECT_EQ(get32(file, kDirectories + 16), address);
    EXPECT_EQ(get32(file, kDirectories + 20), virtualSize);
    EXPECT_NE(get32(file, kOptional + 64), 0x1234u);
    // The sections and headers before it are untouched.
    EXPECT_TRUE(std::equal(original.begin() + 0x200, original.end(), file.begin() + 0x200));
}

// After the first write the resource section is the last thing in the file, so a second write
// replaces it instead of adding a fourth.
TEST(PeResources, BindingAgainReplacesTheSectionAndKeepsOtherResources) {
    Bytes file = smallExecutable();
    std::string error;
    ASSERT_TRUE(
        writeResources(file,
                       {resource(ResourceKey::ofNumber(24), ResourceKey::ofNumber(1), {'m', 'a', 'n'}),
                        resource(ResourceKey::ofNumber(10), ResourceKey::ofText("E5D3A5CE"), Bytes(5000, 1))},
                       error));
    const std::size_t firstSize = file.size();
    // The lower-case name matches the stored upper-case one, so its 5000 bytes are replaced by a
    // single byte and the file shrinks.
    ASSERT_TRUE(writeResources(
        file, {resource(ResourceKey::ofNumber(10), ResourceKey::ofText("e5d3a5ce"), {7})}, error))
        << error;
    EXPECT_EQ(get16(file, kCoff + 2), 3);
    EXPECT_LT(file.size(), firstSize);
    // Only the replacement's raw size is counted in initialised data, not the replaced section's
    // as well.
    EXPECT_EQ(get32(file, kOptional + 8), 0x200u + get32(file, kSectionTable + 80 + 16));
    const auto found = readBack(file);
    ASSERT_EQ(found.size(), 2u);
    // Type 10 sorts before type 24, so the replaced resource comes first and the untouched one
    // second.
    EXPECT_EQ(found[0].bytes, Bytes{7});
    EXPECT_EQ(found[1].bytes, (Bytes{'m', 'a', 'n'}));
}

// Bytes after the resource section stop it from being replaced. The writer leaves it in place and
// adds a fourth section, and both resources are still read back.
TEST(PeResources, AResourceSectionThatIsNotLastIsLeftAndANewOneAppended) {
    Bytes file = smallExecutable();
    std::string error;
    ASSERT_TRUE(
        writeResources(file, {resource(ResourceKey::ofNumber(3), ResourceKey::ofNumber(1), {1})}, error));
    file.resize(file.size() + 0x200, 0xEE);  // data after the section: a symbol table, an overlay
    ASSERT_TRUE(
        writeResources(file, {resource(ResourceKey::ofNumber(10), ResourceKey::ofText("P"), {2})}, error));
    EXPECT_EQ(get16(file, kCoff + 2), 4);
    const auto found = readBack(file);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].bytes, Bytes{1});
    EXPECT_EQ(found[1].bytes, Bytes{2});
}

// Keys are compared after upper-casing, so "T"/"n" and "t"/"N" collide and only the first one's
// bytes survive.
TEST(PeResources, TheFirstOfTwoEqualKeysWins) {
    Bytes file = smallExecutable();
    std::string error;
    ASSERT_TRUE(writeResources(file,
                               {resource(ResourceKey::ofText("T"), ResourceKey::ofText("n"), {1}),
                                resource(ResourceKey::ofText("t"), ResourceKey::ofText("N"), {2})},
                               error));
    const auto found = readBack(file);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].bytes, Bytes{1});
}

// A name with bytes above 0x7F fails the whole write, sets an error and leaves the file as it was.
TEST(PeResources, NamesOutsideAsciiAreRefused) {
    Bytes file = smallExecutable();
    const Bytes original = file;
    std::string error;
    EXPECT_FALSE(writeResources(
        file, {resource(ResourceKey::ofNumber(10), ResourceKey::ofText("caf\xC3\xA9"), {})}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(file, original);
}

TEST(PeResources, MalformedExecutablesAreRefusedUnchanged) {
    struct Case {
        const char* what;
        void (*spoil)(Bytes&);
    };
    // Each case breaks one check. The third header would end at 0x1B0, past a header size of
    // 0x1A0. A 0x1001 virtual size for .text runs into .data at 0x2000. .data's data at 0x500
    // would end at 0x700, past the 0x600-byte file. With only two directory slots, entry 2 does
    // not exist.
    const Case kCases[] = {
        {"no MZ", [](Bytes& b) { b[1] = 'Y'; }},
        {"PE header pointer past the end", [](Bytes& b) { put32(b, 0x3C, 0x7FFFFFF0); }},
        {"no PE signature", [](Bytes& b) { b[kPe + 1] = 'X'; }},
        {"an object file, not an image", [](Bytes& b) { put16(b, kCoff + 18, 0x0100); }},
        {"no sections", [](Bytes& b) { put16(b, kCoff + 2, 0); }},
        {"more sections than the headers hold", [](Bytes& b) { put16(b, kCoff + 2, 60); }},
        {"unknown optional header", [](Bytes& b) { put16(b, kOptional, 0x107); }},
        {"optional header past the end", [](Bytes& b) { put16(b, kCoff + 16, 0xFFF0); }},
        {"too many data directories", [](Bytes& b) { put32(b, kOptional + 92, 17); }},
        {"no resource directory slot", [](Bytes& b) { put32(b, kOptional + 92, 2); }},
        {"file alignment not a power of two", [](Bytes& b) { put32(b, kOptional + 36, 0x300); }},
        {"section alignment below file alignment", [](Bytes& b) { put32(b, kOptional + 32, 0x100); }},
        {"section data past the end", [](Bytes& b) { put32(b, kSectionTable + 40 + 20, 0x500); }},
        {"sections overlap", [](Bytes& b) { put32(b, kSectionTable + 8, 0x1001); }},
        {"section address not aligned", [](Bytes& b) { put32(b, kSectionTable + 40 + 12, 0x2100); }},
        {"no room for another section header", [](Bytes& b) { put32(b, kOptional + 60, 0x1A0); }},
        {"resource tree in no section", [](Bytes& b) { put32(b, kDirectories + 16, 0x9000); }},
        {"resource tree cut off",
         [](Bytes& b) {
             put32(b, kDirectories + 16, 0x21F8);  // 8 bytes before the end of .data's file data
             // Enlarging .data's virtual size puts the address inside the section, while its file
             // data leaves only 8 bytes, less than a 16-byte directory header.
             put32(b, kSectionTable + 40 + 8, 0x1000);
         }},
        {"resource entry points outside the tree",
         [](Bytes& b) {
             put32(b, kDirectories + 16, 0x2000);
             // A 0x200 virtual size bounds the tree to .data's file data starting at 0x400.
             put32(b, kSectionTable + 40 + 8, 0x200);
             put16(b, 0x400 + 12, 0);                   // no named entries
             put16(b, 0x400 + 14, 1);                   // one numbered entry
             put32(b, 0x400 + 16, 10);                  // RCDATA
             put32(b, 0x400 + 20, 0x80000000 | 0x1F8);  // a directory 8 bytes before the end of the data
         }},
    };
    for (const Case& c : kCases) {
        // Each case starts from a fresh executable so that the spoilings never combine.
        Bytes file = smallExecutable();
        c.spoil(file);
        const Bytes spoilt = file;
        std::string error;
        EXPECT_FALSE(
            writeResources(file, {resource(ResourceKey::ofNumber(10), ResourceKey::ofText("X"), {1})}, error))
            << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // A refusal must leave every byte as the spoilt input had it.
        EXPECT_EQ(file, spoilt) << c.what;
    }
}

// Every byte of a bound executable spoilt in turn: reading and rebinding may fail, but never read or write
// outside the file (the sanitizers watch).
TEST(PeResources, SpoiltBytesAnywhereAreSurvived) {
    Bytes bound = smallExecutable();
    std::string error;
    ASSERT_TRUE(writeResources(bound,
                               {resource(ResourceKey::ofNumber(10), ResourceKey::ofText("E5D3A5CE"), {1, 2}),
                                resource(ResourceKey::ofText("T"), ResourceKey::ofNumber(2), {3})},
                               error));
    // Each byte is set in turn to three values covering the top bit, all bits and a low bit.
    // Results are ignored, since only out-of-bounds access matters here.
    for (std::size_t at = 0; at < bound.size(); ++at) {
        for (std::uint8_t value : {std::uint8_t{0xFF}, std::uint8_t{0x80}, std::uint8_t{0x01}}) {
            Bytes file = bound;
            file[at] = value;
            std::vector<PeResource> found;
            readResources(file, found, error);
            // Rebinding also goes through the spoilt headers, not just the reader.
            writeResources(file, {resource(ResourceKey::ofNumber(10), ResourceKey::ofText("X"), {1})}, error);
        }
    }
}

TEST(PeResources, TheBinderWritesTheScrambledProgramIntoAWindowsRunTime) {
    namespace fs = std::filesystem;
    // The process id keeps concurrent runs from sharing a directory.
    const fs::path dir = fs::temp_directory_path() / ("basalt-pe-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const Bytes host = smallExecutable();
    {
        std::ofstream out(dir / "runtime.exe", std::ios::binary);
        out.write(reinterpret_cast<const char*>(host.data()), static_cast<std::streamsize>(host.size()));
    }
    BindRequest request;
    request.runtime = dir / "runtime.exe";
    request.output = dir / "program.exe";
    request.plainImage = {'P', 'R', 'I', 'N', 'T', 0};
    request.extraResources.push_back(
        resource(ResourceKey::ofText("SOUND"), ResourceKey::ofText("Ding"), {8, 9}));
    std::string error;
    ASSERT_TRUE(bindExecutable(request, error)) << error;
    Bytes program;
    ASSERT_TRUE(readWholeFile(request.output, program, error));
    // The directory is removed once the output is read, before any check on its contents can stop
    // the test.
    fs::remove_all(dir);

    const auto found = readBack(program);
    ASSERT_EQ(found.size(), 2u);
    // The extra text-typed resource sorts ahead of the numeric RCDATA that holds the program, with
    // its name upper-cased.
    EXPECT_EQ(found[0].type, text(u"SOUND"));
    EXPECT_EQ(found[0].name, text(u"DING"));
    EXPECT_EQ(found[0].bytes, (Bytes{8, 9}));
    EXPECT_EQ(found[1].type, PeKey::ofNumber(10));
    EXPECT_EQ(found[1].name, text(u"E5D3A5CE"));
    Bytes image = found[1].bytes;
    std::array<std::uint8_t, basalt::image::kKeyLength> key{};
    // The image is stored scrambled, so the test rebuilds the key and unscrambles the bytes before
    // comparing them with the plain image it supplied.
    basalt::image::buildImageKey(key);
    basalt::image::unscrambleImage(image.data(), image.size(), key);
    EXPECT_EQ(image, request.plainImage);
}

}  // namespace
}  // namespace basalt_tool::pe
