// Windows implementation of the file and directory services, on the system's own calls: files shared with
// other processes through the run-time library's _fsopen, CopyFileA, DeleteFileA, CreateDirectoryA and
// RemoveDirectoryA, and listings through FindFirstFileA/FindNextFileA, whose wildcard rules ("*", "?", letter
// case ignored, "*.*" for every name) are the ones scripts are written for.
#include <share.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/confinement.h"
#include "platform/platform.h"

namespace basalt::platform {

std::FILE* openSharedFile(const char* path, const char* mode) {
    const detail::ScriptPath confined(path);
    path = confined.c_str();
    if (!path || !mode) return nullptr;
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return nullptr;
    return _fsopen(path, mode, _SH_DENYNO);
}

bool seekFile(std::FILE* stream, std::int64_t offset) {
    if (!stream || offset < 0) return false;
    // The run-time library drops its read-ahead before it asks the system to move, so a move the system
    // refuses would leave the stream where the read-ahead ended: it goes back to where it was.
    const std::int64_t before = _ftelli64(stream);
    if (_fseeki64(stream, offset, SEEK_SET) == 0) return true;
    if (before >= 0) _fseeki64(stream, before, SEEK_SET);
    return false;
}

std::int64_t filePosition(std::FILE* stream) {
    if (!stream) return -1;
    return _ftelli64(stream);
}

bool copyFile(const char* source, const char* destination, bool failIfExists) {
    const detail::ScriptPath confinedSource(source);
    const detail::ScriptPath confinedDestination(destination);
    source = confinedSource.c_str();
    destination = confinedDestination.c_str();
    return source && destination && CopyFileA(source, destination, failIfExists ? TRUE : FALSE) != 0;
}

bool deleteFile(const char* path) {
    const detail::ScriptPath confined(path);
    path = confined.c_str();
    return path && DeleteFileA(path) != 0;
}

bool makeDirectory(const char* path) {
    const detail::ScriptPath confined(path);
    path = confined.c_str();
    return path && CreateDirectoryA(path, nullptr) != 0;
}

bool removeDirectory(const char* path) {
    const detail::ScriptPath confined(path);
    path = confined.c_str();
    return path && RemoveDirectoryA(path) != 0;
}

bool listDirectory(const char* pattern, std::vector<std::string>& names) {
    const detail::ScriptPath confined(pattern);
    pattern = confined.c_str();
    names.clear();
    if (!pattern || !*pattern) return false;
    // The full path must fit MAX_PATH; GetFullPathNameA says how long it is without writing it.
    char fullPath[MAX_PATH];
    const DWORD length = GetFullPathNameA(pattern, MAX_PATH, fullPath, nullptr);
    if (length == 0 || length >= MAX_PATH) return false;

    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    try {
        do {
            names.emplace_back(found.cFileName);
        } while (FindNextFileA(search, &found));
    } catch (...) {
        names.clear();
    }
    FindClose(search);
    return !names.empty();
}

}  // namespace basalt::platform
