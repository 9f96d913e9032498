#include "tools/basalt/runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <system_error>

#include "tools/basalt/diagnostics.h"
#include "tools/basalt/program_builder.h"
#include "tools/basalt/program_cache.h"
#include "tools/basalt/version.h"

namespace basalt_tool {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kKeptErrorBytes = 4096;  // far more than the five lines of a report

std::uint64_t hashBytes(std::string_view bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ull;  // FNV-1a
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

std::string hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Size and modification time: enough to notice a rebuilt run-time or tool.
std::string fileIdentity(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return "missing";
    const auto time = fs::last_write_time(path, ec);
    return std::to_string(size) + " " + std::to_string(ec ? 0 : time.time_since_epoch().count());
}

std::string stampFor(std::string_view sourceBytes, const fs::path& runtime) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return std::string("basalt ") + kToolVersion + "\nsource " + hex(hashBytes(sourceBytes)) + " " +
           std::to_string(sourceBytes.size()) + "\nruntime " + runtime.string() + " " +
           fileIdentity(runtime) + "\ntool " + (ec ? std::string("unknown") : fileIdentity(self)) + "\n";
}

void writeAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
}

// True when the file starts like a Windows executable: a program bound into the win32 run-time.
bool isWindowsExecutable(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    char start[2] = {};
    return in.read(start, 2) && start[0] == 'M' && start[1] == 'Z';
}

// Runs the program with this process's standard input and output (a Windows program under wine); relays
// its standard error and keeps the tail of it in `errorTail`. `started` is called once the child has
// replaced itself with the program's file (or with wine) or has given up trying. Returns the exit status
// (128 + signal when a signal ended it), or -1 when the program could not be started.
int runChild(const fs::path& program, bool underWine, std::string& errorTail,
             const std::function<void()>& started) {
    int pipeFds[2];
    int execFds[2];  // closed by a successful exec, so reading it to its end waits for the start
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    if (::pipe2(execFds, O_CLOEXEC) != 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return -1;
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // Wine's own diagnostics would bury the program's error report; a user who wants them sets WINEDEBUG.
    if (underWine) ::setenv("WINEDEBUG", "-all", 0);
    const pid_t child = ::fork();
    if (child < 0) {
        for (int fd : {pipeFds[0], pipeFds[1], execFds[0], execFds[1]})
            ::close(fd);
        return -1;
    }
    if (child == 0) {
        ::dup2(pipeFds[1], STDERR_FILENO);  // the copy does not inherit close-on-exec
        const std::string path = program.string();
        if (underWine) {
            ::execlp("wine", "wine", path.c_str(), static_cast<char*>(nullptr));
        } else {
            ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        }
        const std::string message =
            "basalt: error: cannot start '" + path + "': " + std::strerror(errno) + "\n";
        writeAll(STDERR_FILENO, message.data(), message.size());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    ::close(execFds[1]);
    char buffer[4096];
    while (::read(execFds[0], buffer, 1) < 0 && errno == EINTR) {
    }
    ::close(execFds[0]);
    started();
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        writeAll(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
        errorTail.append(buffer, static_cast<std::size_t>(n));
        if (errorTail.size() > 2 * kKeptErrorBytes) errorTail.erase(0, errorTail.size() - kKeptErrorBytes);
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace

fs::path cacheDirectory() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') return fs::path(xdg) / "basalt";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return fs::path(home) / ".cache" / "basalt";
    std::error_code ec;
    return fs::temp_directory_path(ec) / ("basalt-cache-" + std::to_string(::getuid()));
}

int runSourceFile(const RunRequest& request, std::ostream& errors) {
    std::string bytes;
    if (!loadSource(request.source, bytes, errors)) return 1;
    const SourceText source(bytes);

    std::error_code ec;
    const fs::path absolute = fs::absolute(request.source, ec);
    const bool windows = isWindowsExecutable(request.runtime);
    const fs::path program = cacheDirectory() / (request.source.stem().string() + "-" +
                                                 hex(hashBytes((ec ? request.source : absolute).string())) +
                                                 (windows ? ".exe" : ""));
    // The program must stay the one built from these bytes until it has started: a native program runs
    // from the file it was started from, but wine opens the file later, so a Windows program keeps the
    // cache entry locked for its whole run.
    CacheLock lock;
    const ProgramBuilder build = [&](const fs::path& output) {
        return buildProgram(source, request.source.string(), request.runtime, output, errors);
    };
    if (!claimCachedProgram(program, stampFor(bytes, request.runtime), build, lock, errors)) return 1;
    errors.flush();

    std::string errorTail;
    const int status = runChild(program, windows, errorTail, [&] {
        if (!windows) lock.unlock();
    });
    lock.unlock();
    if (status < 0) {
        errors << "basalt: error: cannot run '" << program.string() << "'\n";
        return 1;
    }
    if (const auto report = findRuntimeErrorReport(errorTail)) {
        errors << explainRuntimeError(*report, request.source.string(), source.line(report->line));
        errors.flush();
    }
    return status;
}

}  // namespace basalt_tool
