#include "tools/basalt/program_cache.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace basalt_tool {
namespace {

namespace fs = std::filesystem;

// A claim that had to build may find, when it turns its lock back to shared, that another run replaced the
// entry meanwhile; after this many builds it starts its program under the exclusive lock instead.
constexpr int kSharedAttempts = 3;

std::string readSmallFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes under a private name, then renames into place, so no one ever reads half of it.
bool writeFileAtomically(const fs::path& path, std::string_view bytes) {
    const fs::path temporary = path.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) fs::remove(temporary, ec);
    return !ec;
}

bool isCurrent(const fs::path& program, const std::string& stamp) {
    std::error_code ec;
    return fs::is_regular_file(program, ec) && readSmallFile(stampPathOf(program)) == stamp;
}

// Builds the program afresh; the caller holds the lock exclusively. The private names need no process id:
// no one else builds this entry meanwhile, and a file left by an interrupted build is simply replaced.
bool rebuildEntry(const fs::path& program, const std::string& stamp, const ProgramBuilder& build,
                  std::ostream& errors) {
    std::error_code ec;
    const fs::path stampPath = stampPathOf(program);
    fs::remove(stampPath, ec);
    if (ec) {
        errors << "basalt: error: cannot replace '" << stampPath.string() << "': " << ec.message() << "\n";
        return false;
    }
    const fs::path temporary = program.string() + ".new";
    if (!build(temporary)) {
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, program, ec);
    if (ec) {
        fs::remove(temporary, ec);
        errors << "basalt: error: cannot write '" << program.string() << "'\n";
        return false;
    }
    writeFileAtomically(stampPath, stamp);  // without a stamp the next run simply builds again
    return true;
}

}  // namespace

CacheLock::~CacheLock() {
    unlock();
}

bool CacheLock::lock(const fs::path& path, Mode mode) {
    return take(path, mode, true);
}

bool CacheLock::tryLock(const fs::path& path, Mode mode) {
    return take(path, mode, false);
}

bool CacheLock::take(const fs::path& path, Mode mode, bool wait) {
    if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return false;
    const int operation = (mode == Mode::kShared ? LOCK_SH : LOCK_EX) | (wait ? 0 : LOCK_NB);
    int result = 0;
    while ((result = ::flock(fd_, operation)) != 0 && errno == EINTR) {
    }
    if (result == 0) return true;
    const int reason = errno;
    unlock();
    errno = reason;
    return false;
}

void CacheLock::unlock() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

fs::path stampPathOf(const fs::path& program) {
    return program.string() + ".stamp";
}

fs::path lockPathOf(const fs::path& program) {
    return program.string() + ".lock";
}

bool claimCachedProgram(const fs::path& program, const std::string& stamp, const ProgramBuilder& build,
                        CacheLock& lock, std::ostream& errors) {
    std::error_code ec;
    fs::create_directories(program.parent_path(), ec);
    if (ec) {
        errors << "basalt: error: cannot create the cache directory '" << program.parent_path().string()
               << "': " << ec.message() << "\n";
        return false;
    }
    const fs::path lockPath = lockPathOf(program);
    for (int attempt = 1;; ++attempt) {
        if (!lock.lock(lockPath, CacheLock::Mode::kShared)) break;
        if (isCurrent(program, stamp)) return true;
        if (!lock.lock(lockPath, CacheLock::Mode::kExclusive)) break;
        if (!isCurrent(program, stamp) && !rebuildEntry(program, stamp, build, errors)) {
            lock.unlock();
            return false;
        }
        if (attempt == kSharedAttempts) return true;
    }
    errors << "basalt: error: cannot lock '" << lockPath.string() << "': " << std::strerror(errno) << "\n";
    return false;
}

}  // namespace basalt_tool
