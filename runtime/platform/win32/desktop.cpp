// Windows implementation of the console and desktop services: the console screen buffer of standard output,
// the asynchronous key state, sounds through the multimedia player and documents through the shell.
// windows.h must come before the headers that build on it.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>
// clang-format on

#include "platform/platform.h"

namespace basalt::platform {
namespace {

// The console screen buffer standard output writes to; null when output is redirected.
HANDLE consoleOutput(CONSOLE_SCREEN_BUFFER_INFO& info) {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(output, &info)) {
        return nullptr;
    }
    return output;
}

}  // namespace

void clearConsole() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    HANDLE output = consoleOutput(info);
    if (!output) return;
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    const COORD home{0, 0};
    DWORD written = 0;
    FillConsoleOutputCharacterA(output, ' ', cells, home, &written);
    FillConsoleOutputAttribute(output, info.wAttributes, cells, home, &written);
    SetConsoleCursorPosition(output, home);
}

void setConsoleCursor(std::int16_t x, std::int16_t y) {
    if (x < 0 || y < 0) return;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    HANDLE output = consoleOutput(info);
    if (output) SetConsoleCursorPosition(output, COORD{x, y});
}

void setConsoleAttribute(std::uint16_t attribute) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    HANDLE output = consoleOutput(info);
    if (output) SetConsoleTextAttribute(output, attribute);
}

std::int16_t keyState(std::int32_t virtualKey) {
    return GetAsyncKeyState(virtualKey);
}

bool playSound(const char* file, const std::uint8_t* bytes, std::size_t size, std::uint32_t flags) {
    (void)size;
    DWORD how = SND_ASYNC;
    if (flags & kSoundNoDefault) how |= SND_NODEFAULT;
    if (flags & kSoundFromMemory)
        return PlaySoundA(reinterpret_cast<LPCSTR>(bytes), nullptr, how | SND_MEMORY) != 0;
    return PlaySoundA(file, nullptr, how | SND_FILENAME) != 0;
}

bool shellOpen(const char* file, const char* parameters) {
    if (!file || !*file) return false;
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteA(
        nullptr, "open", file, parameters && *parameters ? parameters : nullptr, nullptr, SW_SHOWNORMAL));
    // Values above 32 mean success.
    return result > 32;
}

}  // namespace basalt::platform
