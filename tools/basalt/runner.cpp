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
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>

#include "tools/basalt/diagnostics.h"
#include "tools/basalt/program_builder.h"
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

std::string readSmallFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool writeFileAtomically(const fs::path& path, std::string_view bytes) {
    const fs::path temporary = path.string() + "." + std::to_string(::getpid()) + ".tmp";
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

// Builds the program into the cache unless the stamp shows it is current. False after reporting why.
bool ensureBuilt(const SourceText& source, std::string_view sourceBytes, const RunRequest& request,
                 const fs::path& program, std::ostream& errors) {
    const fs::path stampPath = program.string() + ".stamp";
    const std::string stamp = stampFor(sourceBytes, request.runtime);
    std::error_code ec;
    if (fs::exists(program, ec) && readSmallFile(stampPath) == stamp) return true;

    fs::create_directories(program.parent_path(), ec);
    if (ec) {
        errors << "basalt: error: cannot create the cache directory '" << program.parent_path().string()
               << "': " << ec.message() << "\n";
        return false;
    }
    const fs::path temporary = program.string() + "." + std::to_string(::getpid()) + ".new";
    if (!buildProgram(source, request.source.string(), request.runtime, temporary, errors)) return false;
    fs::rename(temporary, program, ec);
    if (ec) {
        fs::remove(temporary, ec);
        errors << "basalt: error: cannot write '" << program.string() << "'\n";
        return false;
    }
    writeFileAtomically(stampPath, stamp);  // without a stamp the next run simply builds again
    return true;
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
// its standard error and keeps the tail of it in `errorTail`. Returns the exit status (128 + signal when a
// signal ended it), or -1 when the program could not be started.
int runChild(const fs::path& program, bool underWine, std::string& errorTail) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // Wine's own diagnostics would bury the program's error report; a user who wants them sets WINEDEBUG.
    if (underWine) ::setenv("WINEDEBUG", "-all", 0);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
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
    char buffer[4096];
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
    if (!ensureBuilt(source, bytes, request, program, errors)) return 1;
    errors.flush();

    std::string errorTail;
    const int status = runChild(program, windows, errorTail);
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
