// Linux console and desktop services.
//
// The console is a terminal: clearing, cursor placement and colours are ANSI escape sequences written to
// standard output through the same stream PRINT uses, so they land in order with the text around them, and
// only when standard output is a terminal. A terminal offers no way to ask whether a key is held down, and
// this build has no sound player: those report "nothing" as values. Opening a document goes through the
// desktop's opener (xdg-open) when one is installed.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"

extern char** environ;

namespace basalt::platform {
namespace {

bool consoleIsTerminal() {
    return ::isatty(::fileno(stdout)) == 1;
}

void writeControl(const char* sequence) {
    std::fputs(sequence, stdout);
    std::fflush(stdout);
}

// The ANSI colour number (red 1, green 2, blue 4) of a console colour (blue 1, green 2, red 4).
int ansiColour(unsigned consoleColour) {
    return static_cast<int>(((consoleColour & 1u) << 2) | (consoleColour & 2u) | ((consoleColour & 4u) >> 2));
}

// The programs opened so far, reaped once they have ended so none lingers as a zombie.
std::vector<pid_t>& startedPrograms() {
    static std::vector<pid_t> pids;
    return pids;
}

void reapStartedPrograms() {
    std::vector<pid_t>& pids = startedPrograms();
    for (auto it = pids.begin(); it != pids.end();) {
        it = ::waitpid(*it, nullptr, WNOHANG) != 0 ? pids.erase(it) : it + 1;
    }
}

bool startProgram(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    try {
        startedPrograms().push_back(pid);
    } catch (...) {
        // Not remembered: it is reaped with the process.
    }
    return true;
}

}  // namespace

void clearConsole() {
    if (consoleIsTerminal()) writeControl("\x1b[2J\x1b[3J\x1b[H");
}

void setConsoleCursor(std::int16_t x, std::int16_t y) {
    if (x < 0 || y < 0 || !consoleIsTerminal()) return;
    char sequence[32];
    std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dH", y + 1, x + 1);
    writeControl(sequence);
}

void setConsoleAttribute(std::uint16_t attribute) {
    if (!consoleIsTerminal()) return;
    const unsigned fg = attribute & 0x0Fu;
    const unsigned bg = (attribute >> 4) & 0x0Fu;
    char sequence[32];
    std::snprintf(sequence, sizeof sequence, "\x1b[0;%d;%dm", (fg & 8u ? 90 : 30) + ansiColour(fg),
                  (bg & 8u ? 100 : 40) + ansiColour(bg));
    writeControl(sequence);
}

std::int16_t keyState(std::int32_t) {
    return 0;
}

bool playSound(const char*, const std::uint8_t*, std::size_t, std::uint32_t) {
    return false;
}

bool shellOpen(const char* file, const char* parameters) {
    if (!file || !*file) return false;
    reapStartedPrograms();
    try {
        const bool address = std::strstr(file, "://") != nullptr;
        struct stat st {};
        if (!address && ::stat(file, &st) != 0) return false;
        // A program is started itself, with its parameters as blank-separated words.
        if (!address && S_ISREG(st.st_mode) && ::access(file, X_OK) == 0) {
            std::vector<std::string> words{std::strchr(file, '/') ? file : std::string("./") + file};
            std::string word;
            for (const char* p = parameters ? parameters : "";; ++p) {
                if (*p == ' ' || *p == '\t' || *p == '\0') {
                    if (!word.empty()) words.push_back(word);
                    word.clear();
                    if (*p == '\0') break;
                } else {
                    word += *p;
                }
            }
            return startProgram(words);
        }
        return startProgram({"xdg-open", file});
    } catch (...) {
        return false;
    }
}

}  // namespace basalt::platform
