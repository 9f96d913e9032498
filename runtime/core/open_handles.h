// What a run holds open outside the variable store: file streams and directory listings.
//
// A script sees these only as words in its variables: a FILE or BFILE variable holds its stream, an INT holds
// a listing's handle. Scripts copy such words freely (an assignment copies the handle, not the file) and can
// write any number into them, so a word read from a variable is never trusted: each table below answers
// whether a word names something this run opened and has not released yet, and everything is closed or
// ended through the table, exactly once. `reset` closes whatever is still open, so data written to a file is
// on disk when the run ends.
//
// The standard streams count as open files (they are what SYSTEM_STDOUT0 and SYSTEM_STDIN0 hold) but belong
// to the process: the table hands them out and never closes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace basalt {

class StreamTable {
  public:
    StreamTable() = default;
    ~StreamTable() { closeAll(); }
    StreamTable(const StreamTable&) = delete;
    StreamTable& operator=(const StreamTable&) = delete;

    // Registers a stream this run opened; false (and the stream is closed) when memory ran out.
    bool add(std::FILE* stream);
    // The open stream a variable's handle word names: a registered stream or a standard one; null otherwise.
    std::FILE* find(std::uint64_t word) const;
    // Closes the registered stream a word names, once; false when the word names none (a standard stream, a
    // stream closed already, any other number).
    bool close(std::uint64_t word);
    void closeAll();
    std::size_t size() const { return entries_.size(); }

    // An update stream may not switch between reading and writing without a repositioning in between; these
    // reposition when the direction changes. A seek lets the next transfer go either way.
    void beforeRead(std::FILE* stream) { prepare(stream, Direction::kRead); }
    void beforeWrite(std::FILE* stream) { prepare(stream, Direction::kWrite); }
    void afterSeek(std::FILE* stream) { prepare(stream, Direction::kNone); }

    static std::uint64_t wordOf(const std::FILE* stream);

  private:
    enum class Direction : std::uint8_t { kNone, kRead, kWrite };
    struct Entry {
        std::FILE* stream;
        Direction last;
    };
    void prepare(std::FILE* stream, Direction next);

    std::vector<Entry> entries_;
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

}  // namespace basalt
