// The cache entries of `basalt run`: a program, beside it a stamp that says what the program was built
// from, and a lock file.
//
// Runs of one source file may overlap, and the file may be edited between them, so two runs can want
// different programs in the same entry. Every run therefore decides and acts under an advisory lock on the
// entry's lock file: shared while it checks the stamp and starts the program, exclusive while it builds. A
// build removes the old stamp first, writes the program under a private name and renames it into place, then
// writes the new stamp the same way. So whoever holds the lock and finds a stamp finds the program that was
// built from it, also after a build that was interrupted half-way (no stamp: the next run builds again),
// and no run can swap the program between another run's check and that run's start.
//
// The lock belongs to the caller for as long as it needs the program to stay put: until the program has
// been started from its file (a started program keeps running the file it started from, whatever is renamed
// over the name later), and for a program started by another loader (wine) until that run ends.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace basalt_tool {

// An advisory lock on one lock file, held through an open descriptor and released when that is closed:
// by unlock(), by the destructor, or by the end of the process.
class CacheLock {
  public:
    enum class Mode { kShared, kExclusive };

    CacheLock() = default;
    ~CacheLock();
    CacheLock(const CacheLock&) = delete;
    CacheLock& operator=(const CacheLock&) = delete;

    // Takes the lock on `path` (created when missing) in `mode`, waiting while another holder stands in the
    // way. A lock already held here changes its mode; the change is not atomic, so the holder checks again
    // whatever it saw before. False when the file cannot be opened or locked.
    bool lock(const std::filesystem::path& path, Mode mode);
    // The same without waiting: false at once when another holder stands in the way.
    bool tryLock(const std::filesystem::path& path, Mode mode);
    void unlock();
    bool held() const { return fd_ >= 0; }

  private:
    bool take(const std::filesystem::path& path, Mode mode, bool wait);
    int fd_ = -1;
};

// Writes a program at the path it is given; false after reporting why.
using ProgramBuilder = std::function<bool(const std::filesystem::path& output)>;

// The entry's stamp and lock file beside its program.
std::filesystem::path stampPathOf(const std::filesystem::path& program);
std::filesystem::path lockPathOf(const std::filesystem::path& program);

// Makes the program at `program` the one built from `stamp`, building it with `build` when the entry holds
// anything else, and returns with `lock` held so that the caller can start the program before any other run
// replaces it. False after reporting why to `errors`; the lock is then released and the entry is either as
// it was or without a stamp.
bool claimCachedProgram(const std::filesystem::path& program, const std::string& stamp,
                        const ProgramBuilder& build, CacheLock& lock, std::ostream& errors);

}  // namespace basalt_tool
