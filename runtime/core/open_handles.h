// What a run holds open outside the variable store: file streams, directory listings and memory blocks.
//
// A script sees these only as words in its variables: a FILE or BFILE variable holds a word that names its
// stream, an INT holds a listing's handle, a MEMORY variable holds its block's address. Scripts copy such
// words freely (an assignment copies the word, not the file) and can write any number into them, so a word
// read from a variable is never trusted: each table below answers whether a word names something this run
// opened and has not released yet, and everything is closed or ended through the table, exactly once.
// `reset` closes whatever is still open, so data written to a file is on disk when the run ends.
//
// A stream or listing word names one object for the whole run: it is a serial number that the table hands
// out once, so a copy of a word whose file was closed through another variable names nothing from then on,
// never the file opened next.
//
// Memory blocks follow the same rule: a MEMORY variable's word is only read, written through, resized or
// freed when it names a block this run allocated and has not freed, so a copied word whose block was freed
// through another variable, or a number written into the word, names no block. (A stale word may come to name
// a later block that the heap placed at the same address; it then reaches that live block, never freed
// memory.)
//
// The standard streams count as open files (they are what SYSTEM_STDOUT0 and SYSTEM_STDIN0 hold) but belong
// to the process: they have fixed words, and the table never closes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace basalt {

class StreamTable {
  public:
    // The words of the standard streams; serials of opened files come after them.
    static constexpr std::uintptr_t kStdoutWord = 1;
    static constexpr std::uintptr_t kStdinWord = 2;

    StreamTable() = default;
    ~StreamTable() { closeAll(); }
    StreamTable(const StreamTable&) = delete;
    StreamTable& operator=(const StreamTable&) = delete;

    // Registers a stream this run opened and returns the word that names it from now on, a serial no stream
    // of this run had before; 0 (and the stream is closed) when memory or the serials ran out.
    std::uintptr_t add(std::FILE* stream);
    // The open stream a variable's word names: a registered stream or a standard one; null otherwise.
    std::FILE* find(std::uint64_t word) const;
    // Closes the registered stream a word names, once; false when the word names none (a standard stream, a
    // stream closed already, any other number).
    bool close(std::uint64_t word);
    // Closes every registered stream and starts the serials again: the end of a run.
    void closeAll();
    std::size_t size() const { return entries_.size(); }

    // An update stream may not switch between reading and writing without a repositioning in between; these
    // reposition when the direction changes. A seek lets the next transfer go either way.
    void beforeRead(std::FILE* stream) { prepare(stream, Direction::kRead); }
    void beforeWrite(std::FILE* stream) { prepare(stream, Direction::kWrite); }
    void afterSeek(std::FILE* stream) { prepare(stream, Direction::kNone); }

  private:
    enum class Direction : std::uint8_t { kNone, kRead, kWrite };
    struct Entry {
        std::uintptr_t word;
        std::FILE* stream;
        Direction last;
    };
    void prepare(std::FILE* stream, Direction next);

    std::vector<Entry> entries_;
    std::uintptr_t lastWord_ = kStdinWord;
};

// One directory listing: the matching names, taken when the listing starts, handed out one at a time.
class DirectorySearch {
  public:
    // Starts a listing; false when nothing matches or the pattern cannot be searched.
    bool findFile(const char* pattern);
    // The next name of the listing; null once all have been handed out.
    const char* findNextFile();
    void close();

  private:
    std::vector<std::string> names_;
    std::size_t next_ = 0;
};

// The open listings, by handle: small positive integers, never 0 and not reused within a run, so a stale
// copy of a handle names nothing rather than another listing.
class SearchTable {
  public:
    // Takes the listing over; its handle, or 0 when memory ran out.
    std::int32_t add(std::unique_ptr<DirectorySearch> search);
    DirectorySearch* find(std::int32_t handle) const;
    // Ends a listing; false when the handle names none.
    bool remove(std::int32_t handle);
    void clear();
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::int32_t handle;
        std::unique_ptr<DirectorySearch> search;
    };
    std::vector<Entry> entries_;
    std::int32_t lastHandle_ = 0;
};

// The heap blocks behind MEMORY variables, by address, each with its size. Every block carries one hidden
// zero byte after its last one, so a block read as a text always ends inside it. Resource copies handed out
// by address are pinned here as well: they live until the end of the run but no MEMORY word can name them.
class BlockTable {
  public:
    struct Block {
        std::uint8_t* bytes;
        std::size_t size;
    };

    // The largest block: its size must be a non-negative 32-bit number, as MEMALLOC reports it.
    static constexpr std::size_t kMaxBlockSize = 0x7FFFFFFF;

    BlockTable() = default;
    ~BlockTable() { freeAll(); }
    BlockTable(const BlockTable&) = delete;
    BlockTable& operator=(const BlockTable&) = delete;

    // A new zero-filled block of `size` bytes; null when memory ran out or the size is beyond kMaxBlockSize.
    std::uint8_t* allocate(std::size_t size);
    // Resizes the block a word names: the contents are kept up to the smaller size, new bytes are zero. The
    // new address, or null (the block unchanged) when the word names no block or memory ran out.
    std::uint8_t* resize(std::uint64_t word, std::size_t size);
    // The block a word names; null when it names none.
    const Block* find(std::uint64_t word) const;
    // Frees the block a word names, once; false when it names none.
    bool release(std::uint64_t word);
    // Keeps a copy of `size` bytes until the end of the run and returns its address; null when memory ran
    // out.
    const std::uint8_t* pin(const std::uint8_t* bytes, std::size_t size);
    void freeAll();
    std::size_t size() const { return blocks_.size(); }

    static std::uint64_t wordOf(const std::uint8_t* bytes);

  private:
    std::unordered_map<std::uint64_t, Block> blocks_;
    std::vector<std::unique_ptr<std::uint8_t[]>> pinned_;
};

}  // namespace basalt
