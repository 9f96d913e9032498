// What a run holds open outside the variable store: file streams, directory listings and memory blocks.
//
// A script sees these only as words in its variables: a FILE or BFILE variable holds a word that names its
// stream, an INT holds a listing's handle, a MEMORY variable holds its block's address. Scripts copy such
// words freely (an assignment copies the word, not the file) and can write any number into them, so a word
// read from a variable is never trusted: each table below answers whether a word names something this run
// opened and has not released yet, and everything is closed or ended through the table, exactly once.
// `reset` closes whatever is still open, so data written to a file is on disk when the run ends (a close that
// fails then has no statement to report it to).
//
// A word names one object for the whole run. A stream or listing word is a serial number that its table
// hands out once; a block's word is its address, and the block table never hands out an address twice in a
// run. So a copy of a word whose object was released through another variable names nothing from then on,
// never the file opened or the block allocated next.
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
    enum class CloseResult : std::uint8_t {
        kNotOpen,  // the word names no registered stream (a standard stream, one closed already, any number)
        kClosed,
        kFailed,  // closed, but bytes written to it did not all reach the file, now or earlier
    };
    // Closes the registered stream a word names, once. Buffered bytes are written out by the close, so a
    // failure may only show here; a write that failed earlier leaves the stream's error indicator set, and
    // that counts too once the stream has been written to (a failed read is no lost data).
    CloseResult close(std::uint64_t word);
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
        bool written;  // a write has gone to the stream since it was opened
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

// Where a block table takes its memory: the C library's heap, or a stand-in that tests use to play the
// heap's habits out (handing a freed place straight back, moving a block on every resize). `allocate` gives
// zero-filled bytes; the three behave as calloc, realloc and free do.
struct BlockHeap {
    void* (*allocate)(std::size_t size);
    void* (*resize)(void* bytes, std::size_t size);
    void (*release)(void* bytes);
};
const BlockHeap& systemHeap();

// The heap blocks behind MEMORY variables, by address, each with its size. Every block carries one hidden
// zero byte after its last one, so a block read as a text always ends inside it. Resource copies handed out
// by address are pinned here as well: they live until the end of the run but no MEMORY word can name them.
//
// A block's word is its address, which scripts hand to external functions as it is, so the address itself
// must name one block for the whole run: the table never hands out an address twice. When a block is freed,
// or the heap moves it on a resize, its place is retired: the table remembers the address, and keeps the
// heap from giving it out again by holding a reservation there (the block shrunk to one byte) while the heap
// lets it. An allocation that still lands on a retired place (a heap that moved the block to shrink it) is
// held while the heap is asked again, and then becomes that place's reservation. A retired place costs one
// table entry and at most one smallest heap allocation, about a hundred bytes on a 64-bit build;
// `freeAll` releases them all at the end of the run.
class BlockTable {
  public:
    struct Block {
        std::uint8_t* bytes;
        // The block's size in bytes, which is also the size recorded for it: what MEMALLOC or LOADRESOURCE
        // made it, what LEN reports and MEMGET and MEMPUT stay within. It belongs to the block, so every
        // word that names the block shares it.
        std::size_t size;
    };

    // The largest block: its size must be a non-negative 32-bit number, as MEMALLOC reports it.
    static constexpr std::size_t kMaxBlockSize = 0x7FFFFFFF;

    explicit BlockTable(const BlockHeap& heap = systemHeap()) : heap_(heap) {}
    ~BlockTable() { freeAll(); }
    BlockTable(const BlockTable&) = delete;
    BlockTable& operator=(const BlockTable&) = delete;

    // Lowers the largest block this table makes (never above kMaxBlockSize): for harnesses that run untrusted
    // programs with little memory.
    void limitBlockSize(std::size_t largest) { largest_ = largest < kMaxBlockSize ? largest : kMaxBlockSize; }

    // A new zero-filled block of `size` bytes at an address no block of this run had; null when memory ran
    // out or the size is beyond the largest block.
    std::uint8_t* allocate(std::size_t size);
    // Resizes the block a word names: the contents are kept up to the smaller size, new bytes are zero. The
    // block's address afterwards (the old one, or one no block of this run had), or null when the word names
    // no block or memory ran out. When the heap moved the block and memory ran out before it found a fresh
    // place, the block is gone and the word names nothing; otherwise a failure leaves the block unchanged.
    std::uint8_t* resize(std::uint64_t word, std::size_t size);
    // The block a word names; null when it names none.
    const Block* find(std::uint64_t word) const;
    // Frees the block a word names, once, and retires its address; false when it names none.
    bool release(std::uint64_t word);
    // Keeps a copy of `size` bytes until the end of the run and returns its address; null when memory ran
    // out.
    const std::uint8_t* pin(const std::uint8_t* bytes, std::size_t size);
    // Frees every block, reservation and pinned copy: the end of a run, after which addresses may come back.
    void freeAll();
    std::size_t size() const { return liveBlocks_; }
    // Addresses retired in this run.
    std::size_t retired() const { return places_.size() - liveBlocks_; }

    static std::uint64_t wordOf(const std::uint8_t* bytes);

  private:
    // An address the table has handed out: a live block, or a retired place whose `block.bytes` is its
    // reservation (null when the heap has the place back).
    struct Place {
        Block block;
        bool live;
    };

    std::uint8_t* adopt(std::uint8_t* bytes, std::size_t size);
    std::uint8_t* settle(std::uint8_t* bytes, std::size_t size);
    std::uint8_t* reserve(std::uint8_t* bytes);
    bool isRetired(std::uint64_t word) const;

    BlockHeap heap_;
    std::size_t largest_ = kMaxBlockSize;
    std::unordered_map<std::uint64_t, Place> places_;
    std::size_t liveBlocks_ = 0;
    std::vector<std::unique_ptr<std::uint8_t[]>> pinned_;
};

}  // namespace basalt
