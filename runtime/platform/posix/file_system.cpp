// Linux implementation of the file and directory services: shared file streams, copying and deleting files,
// making and removing directories, and directory listings with the wildcard rules scripts are written for
// ("*" and "?", letter case ignored, "*.*" for every name).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/confinement.h"
#include "platform/platform.h"

namespace basalt::platform {
namespace {

// Longest full path a listing pattern may have, its NUL included.
constexpr std::size_t kMaxFullPath = 260;

char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// "*" matches any run of characters (also none), "?" exactly one; letters match either case.
bool matchesWildcard(const char* pattern, const char* name) {
    const char* star = nullptr;  // the last "*" seen, to retry from when a later part fails
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern != '\0' && upperAscii(*pattern) == upperAscii(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

// A pattern ending in ".*" also matches the names that lack the extension: "*.*" is every name.
bool matchesListingPattern(const std::string& pattern, const char* name) {
    if (matchesWildcard(pattern.c_str(), name)) return true;
    const std::size_t n = pattern.size();
    return n >= 2 && pattern.compare(n - 2, 2, ".*") == 0 &&
           matchesWildcard(pattern.substr(0, n - 2).c_str(), name);
}

// Whether the full path of a pattern fits the listing's limit.
bool fullPathFits(const char* pattern) {
    std::size_t length = std::strlen(pattern);
    if (pattern[0] != '/') {
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd)) return false;
        length += std::strlen(cwd) + 1;
    }
    return length < kMaxFullPath;
}

// Upper-cased byte order, as a case-insensitive file system lists a directory; "." and ".." come first.
bool listsBefore(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(upperAscii(x)) < static_cast<unsigned char>(upperAscii(y));
    });
}

bool writeAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t put = ::write(fd, bytes, count);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes += put;
        count -= static_cast<std::size_t>(put);
    }
    return true;
}

bool copyContents(int from, int to) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!writeAll(to, buffer, static_cast<std::size_t>(got))) return false;
    }
}

}  // namespace

std::FILE* openSharedFile(const char* path, const char* mode) {
    const detail::ScriptPath confined(path);
    path = confined.c_str();
    if (!path || !mode) return nullptr;
    // Close-on-exec, so that a program the script starts does not inherit the script's files.
    char fullMode[8];
    std::snprintf(fullMode, sizeof fullMode, "%se", mode);
    std::FILE* stream = std::fopen(path, fullMode);
    if (!stream) return nullptr;
    struct stat st {};
    if (::fstat(::fileno(stream), &st) != 0 || S_ISDIR(st.st_mode)) {
        std::fclose(stream);
        return nullptr;
    }
    return stream;
}

bool seekFile(std::FILE* stream, std::int64_t offset) {
    if (!stream || offset < 0) return false;
    return ::fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
}

std::int64_t filePosition(std::FILE* stream) {
    if (!stream) return -1;
    return static_cast<std::int64_t>(::ftello(stream));
}

bool copyFile(const char* source, const char* destination, bool failIfExists) {
    const detail::ScriptPath confinedSource(source);
    const detail::ScriptPath confinedDestination(destination);
    source = confinedSource.c_str();
    destination = confinedDestination.c_str();
    if (!source || !destination) return false;
    const int from = ::open(source, O_RDONLY | O_CLOEXEC);
    if (from < 0) return false;
    struct stat sourceInfo {};
    if (::fstat(from, &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) {
        ::close(from);
        return false;
    }
    // Opened without truncation first: a destination that is the source itself must not be emptied.
    bool created = true;
    int to = ::open(destination, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, sourceInfo.st_mode & 0777);
    if (to < 0 && errno == EEXIST && !failIfExists) {
        created = false;
        to = ::open(destination, O_WRONLY | O_CLOEXEC);
    }
    if (to < 0) {
        ::close(from);
        return false;
    }
    struct stat destinationInfo {};
    bool ok = ::fstat(to, &destinationInfo) == 0 &&
              !(destinationInfo.st_dev == sourceInfo.st_dev && destinationInfo.st_ino == sourceInfo.st_ino);
    if (ok && !created) ok = ::ftruncate(to, 0) == 0;
    if (ok) ok = copyContents(from, to);
    if (::close(to) != 0) ok = false;
    ::close(from);
    if (!ok && created) ::unlink(destination);
    return ok;
}

bool deleteFile(const char* path) {
    const detail::ScriptPath confined(path);
    path = confined.c_str();
    if (!path) return false;
    struct stat st {};
    if (::lstat(path, &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(path) == 0;
}

bool makeDirectory(const char* path) {
    const detail::ScriptPath confined(path);
    path = confined.c_str();
    return path && ::mkdir(path, 0777) == 0;
}

bool removeDirectory(const char* path) {
    const detail::ScriptPath confined(path);
    path = confined.c_str();
    return path && ::rmdir(path) == 0;
}

bool listDirectory(const char* pattern, std::vector<std::string>& names) {
    const detail::ScriptPath confined(pattern);
    pattern = confined.c_str();
    names.clear();
    if (!pattern || !*pattern || !fullPathFits(pattern)) return false;
    try {
        const std::string text(pattern);
        const std::size_t slash = text.rfind('/');
        // The directory part keeps the root's slash; a pattern without one lists the working directory.
        const std::string directory =
            slash == std::string::npos ? std::string(".") : text.substr(0, slash == 0 ? 1 : slash);
        const std::string namePattern = slash == std::string::npos ? text : text.substr(slash + 1);
        if (namePattern.empty()) return false;

        std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), ::closedir);
        if (!dir) return false;
        while (const dirent* entry = ::readdir(dir.get())) {
            if (matchesListingPattern(namePattern, entry->d_name)) names.emplace_back(entry->d_name);
        }
        std::sort(names.begin(), names.end(), listsBefore);
    } catch (...) {
        names.clear();
        return false;
    }
    return !names.empty();
}

}  // namespace basalt::platform
