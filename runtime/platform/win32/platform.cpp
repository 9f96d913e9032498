// Windows implementation of the platform interface, on the Win32 API of a 32-bit console program.
//
// The program image and any other resource are real resources of the executable, found through the module
// handle of the process. The standard streams are switched to binary mode at start-up, so the bytes a script
// prints are the bytes that arrive, exactly as on Linux; line input drops the CR of a CR LF ending itself.
// The error report is a message box; where no box can be shown (a service, a machine without a desktop) it
// goes to standard error in the same form the Linux build writes it.
#include "platform/platform.h"

#include "platform/confinement.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace basalt::platform {
namespace {

// FindResourceA takes a number as a pseudo-pointer and a text as a NUL-terminated string.
const char* resourceId(const image::ResourceKey& key) {
    return key.isText ? key.text.c_str() : MAKEINTRESOURCEA(key.number);
}

}  // namespace

void prepareStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // A library that cannot be found is a value for the script, never a box the user has to close.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

char pathSeparator() {
    return '\\';
}

std::string executablePath() {
    // Paths longer than MAX_PATH exist; grow the buffer until the whole one fits.
    for (DWORD capacity = MAX_PATH; capacity <= 32768; capacity *= 2) {
        std::string buffer(capacity, '\0');
        const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), capacity);
        if (n == 0) return {};
        if (n < capacity) {
            buffer.resize(n);
            return buffer;
        }
    }
    return {};
}

std::optional<std::vector<std::uint8_t>> loadOwnResource(const image::ResourceKey& type,
                                                         const image::ResourceKey& name) {
    if ((type.isText && type.text.empty()) || (name.isText && name.text.empty())) return std::nullopt;
    HMODULE self = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(self, resourceId(name), resourceId(type));
    if (!found) return std::nullopt;
    const DWORD size = SizeofResource(self, found);
    HGLOBAL loaded = LoadResource(self, found);
    if (!loaded) return std::nullopt;
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(loaded));
    if (!bytes && size > 0) return std::nullopt;
    std::vector<std::uint8_t> copy;
    try {
        if (size > 0) copy.assign(bytes, bytes + size);
    } catch (...) {
        return std::nullopt;
    }
    return copy;
}

int showMessageBox(const char* text, const char* caption, std::uint32_t style) {
    std::fflush(stdout);
    const int pressed = MessageBoxA(nullptr, text ? text : "", caption ? caption : "", style);
    if (pressed > 0) return pressed;
    // No box could be shown: the report still reaches the user, as the Linux build writes it.
    std::fprintf(stderr, "%s\n%s\n", caption ? caption : "", text ? text : "");
    std::fflush(stderr);
    return IDOK;
}

std::int64_t openFileSize(std::FILE* stream) {
    if (!stream) return -1;
    std::fflush(stream);
    const intptr_t raw = _get_osfhandle(_fileno(stream));
    HANDLE file = reinterpret_cast<HANDLE>(raw);
    if (raw == -1 || GetFileType(file) != FILE_TYPE_DISK) return -1;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) return -1;
    return size.QuadPart;
}

std::uint64_t calendarSeconds() {
    // FILETIME counts 100-nanosecond steps since 1601-01-01; the epoch is 11,644,473,600 seconds later.
    constexpr std::uint64_t kTicksPerSecond = 10000000;
    constexpr std::uint64_t kEpochSeconds = 11644473600;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const std::uint64_t ticks = (std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
    const std::uint64_t seconds = ticks / kTicksPerSecond;
    return seconds < kEpochSeconds ? 0 : seconds - kEpochSeconds;
}

}  // namespace basalt::platform

// --- threads, libraries, keyboard ------------------------------------------------------------------------

namespace basalt::platform {
namespace {

struct StackTask {
    void (*body)(void*);
    void* context;
};

DWORD WINAPI runTask(LPVOID raw) {
    auto* task = static_cast<StackTask*>(raw);
    task->body(task->context);
    return 0;
}

}  // namespace

void runWithStack(std::size_t stackBytes, void (*body)(void*), void* context) {
    StackTask task{body, context};
    // Reserve the address space only; pages are committed as the stack grows into them.
    HANDLE thread =
        CreateThread(nullptr, stackBytes, runTask, &task, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!thread) {
        body(context);
        return;
    }
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

int pollKey(bool virtualKey) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (input == nullptr || input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) return 0;

    // Look without taking: only a pressed key makes the queue worth reading and emptying.
    INPUT_RECORD pending[64];
    DWORD count = 0;
    if (!PeekConsoleInputA(input, pending, ARRAYSIZE(pending), &count)) return 0;
    DWORD keyAt = count;
    for (DWORD i = 0; i < count; ++i) {
        if (pending[i].EventType == KEY_EVENT && pending[i].Event.KeyEvent.bKeyDown) {
            keyAt = i;
            break;
        }
    }
    if (keyAt == count) return 0;

    INPUT_RECORD taken[64];
    DWORD read = 0;
    if (!ReadConsoleInputA(input, taken, keyAt + 1, &read) || read != keyAt + 1) {
        FlushConsoleInputBuffer(input);
        return 0;
    }
    FlushConsoleInputBuffer(input);
    const KEY_EVENT_RECORD& key = taken[keyAt].Event.KeyEvent;
    return virtualKey ? key.wVirtualKeyCode : static_cast<unsigned char>(key.uChar.AsciiChar);
}

void confineFiles(const std::string& directory, std::uint64_t) {
    detail::Confinement& c = detail::confinement();
    c.active = !directory.empty();
    c.root = directory;
}

}  // namespace basalt::platform
