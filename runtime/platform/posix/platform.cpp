// Linux implementation of the platform interface.
#include "platform/platform.h"

#include "platform/confinement.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace basalt::platform {
namespace {

// Reads a file through a descriptor, one pread at a time.
class FileSource : public image::ByteSource {
  public:
    // Opens the file read-only. size_ stays 0 when the open or fstat fails or the file is empty,
    // so any later read of one or more bytes is refused.
    explicit FileSource(const char* path) : fd_(::open(path, O_RDONLY | O_CLOEXEC)) {
        struct stat st {};
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && st.st_size > 0)
            size_ = static_cast<std::uint64_t>(st.st_size);
    }
    ~FileSource() override {
        if (fd_ >= 0) ::close(fd_);
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool ok() const { return fd_ >= 0; }
    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t offset, std::uint64_t count, std::uint8_t* out) const override {
        // The check is written as count > size_ - offset so that offset + count cannot overflow.
        // For example, with size 100, offset 90 and count 20, the test is 20 > 10, so the read is
        // refused. An offset equal to size_ with count 0 succeeds and reads nothing.
        if (offset > size_ || count > size_ - offset) return false;
        while (count > 0) {
            const ssize_t got = ::pread(fd_, out, count, static_cast<off_t>(offset));
            // A short read advances the position and loops. Zero (end of file before the expected
            // size) or an error ends the read with false.
            if (got <= 0) return false;
            out += got;
            offset += static_cast<std::uint64_t>(got);
            count -= static_cast<std::uint64_t>(got);
        }
        return true;
    }

  private:
    int fd_;
    std::uint64_t size_ = 0;
};

}  // namespace

// Linux streams pass bytes unchanged already.
void prepareStandardStreams() {}

char pathSeparator() {
    return '/';
}

std::string executablePath() {
    char buffer[4096];
    // readlink writes no terminating NUL, so the string is built from the returned length. One
    // byte of the buffer is held back from the call.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return std::string(buffer, static_cast<std::size_t>(n));
}

std::optional<std::vector<std::uint8_t>> loadOwnResource(const image::ResourceKey& type,
                                                         const image::ResourceKey& name) {
    // The running executable is opened through /proc/self/exe, and image::findResource locates the
    // resource inside that image. Its bytes are then copied out with pread.
    FileSource self("/proc/self/exe");
    if (!self.ok()) return std::nullopt;
    const std::optional<image::ResourceLocation> where = image::findResource(self, type, name);
    if (!where) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    // A resource size too large to allocate throws here, and that is reported as no resource.
    try {
        bytes.resize(where->size);
    } catch (...) {
        return std::nullopt;
    }
    if (!self.read(where->offset, where->size, bytes.data())) return std::nullopt;
    return bytes;
}

// The style argument is ignored and the report always goes to standard error. The function returns
// 1. Flushing stdout first keeps earlier program output ahead of the report.
int showMessageBox(const char* text, const char* caption, std::uint32_t) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n%s\n", caption ? caption : "", text ? text : "");
    std::fflush(stderr);
    return 1;
}

std::int64_t openFileSize(std::FILE* stream) {
    if (!stream) return -1;
    // Buffered writes are flushed so that fstat counts them. Pipes, terminals and other
    // non-regular files give -1.
    std::fflush(stream);
    struct stat st {};
    const int fd = ::fileno(stream);
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

std::uint64_t calendarSeconds() {
    const time_t now = ::time(nullptr);
    // A time before the epoch, or the -1 that time returns on failure, gives 0.
    return now < 0 ? 0 : static_cast<std::uint64_t>(now);
}

}  // namespace basalt::platform

// --- threads, keyboard ------------------------------------------------------------------------------------

namespace basalt::platform {
namespace {

struct StackTask {
    void (*body)(void*);
    void* context;
};

// This is the thread entry. It unpacks the StackTask and runs the body, and the body's result is
// not reported.
void* runTask(void* raw) {
    auto* task = static_cast<StackTask*>(raw);
    task->body(task->context);
    return nullptr;
}

// Virtual-key codes of the keys a terminal sends as escape sequences.
struct EscapeKey {
    const char* sequence;
    int virtualKey;
};
constexpr EscapeKey kEscapeKeys[] = {
    {"[A", 38},    {"[B", 40},    {"[C", 39},    {"[D", 37},    {"OA", 38},    {"OB", 40},
    {"OC", 39},    {"OD", 37},    {"[H", 36},    {"[F", 35},    {"OH", 36},    {"OF", 35},
    {"[2~", 45},   {"[3~", 46},   {"[5~", 33},   {"[6~", 34},   {"OP", 112},   {"OQ", 113},
    {"OR", 114},   {"OS", 115},   {"[15~", 116}, {"[17~", 117}, {"[18~", 118}, {"[19~", 119},
    {"[20~", 120}, {"[21~", 121}, {"[23~", 122}, {"[24~", 123}, {"[1~", 36},   {"[4~", 35},
};

// The virtual-key code of a plain character: letters as their capitals, control keys by their codes.
int virtualKeyOf(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return c;
    switch (c) {
        case '\r':
        case '\n':
            return 13;
        case '\t':
            return 9;
        case 0x7F:
        case 0x08:
            return 8;
        case 0x1B:
            return 27;
        default:
            return c;
    }
}

}  // namespace

// task lives on the caller's stack, which stays valid because the caller joins the thread before
// returning. If setting the attributes or creating the thread fails, for instance for a stack size
// the system rejects, body runs on the current thread with its existing stack.
void runWithStack(std::size_t stackBytes, void (*body)(void*), void* context) {
    StackTask task{body, context};
    pthread_attr_t attributes;
    pthread_t thread;
    bool started = false;
    if (pthread_attr_init(&attributes) == 0) {
        started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                  pthread_create(&thread, &attributes, runTask, &task) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (started) {
        pthread_join(thread, nullptr);
    } else {
        body(context);
    }
}

// The terminal is switched to non-canonical, no-echo mode with VMIN and VTIME at 0, so the read
// never blocks. At most 16 bytes are taken and the rest of the input is flushed, so each call
// reports one key. The saved settings are restored before decoding. The result is 0 when stdin is
// not a terminal or no key is waiting.
int pollKey(bool virtualKey) {
    if (!::isatty(STDIN_FILENO)) return 0;
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) return 0;
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);

    unsigned char bytes[16] = {};
    ssize_t got = 0;
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    if (::poll(&ready, 1, 0) > 0) got = ::read(STDIN_FILENO, bytes, sizeof bytes);
    ::tcflush(STDIN_FILENO, TCIFLUSH);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    if (got <= 0) return 0;

    // A multi-byte read starting with ESC is matched whole against the table. A known sequence
    // yields its code in virtual-key mode and 0 in character mode. An unknown sequence is reported
    // as a plain escape.
    if (bytes[0] == 0x1B && got > 1) {
        const std::string rest(reinterpret_cast<const char*>(bytes + 1), static_cast<std::size_t>(got - 1));
        for (const EscapeKey& key : kEscapeKeys) {
            if (rest == key.sequence) return virtualKey ? key.virtualKey : 0;
        }
        return virtualKey ? 27 : 0x1B;
    }
    // LF becomes CR, so Enter reads the same whether the terminal sends CR or LF. For example, 'q'
    // gives 'Q' in virtual-key mode and 'q' otherwise.
    const unsigned char c = bytes[0] == '\n' ? '\r' : bytes[0];
    return virtualKey ? virtualKeyOf(c) : c;
}

// The limit in force before the first call is captured once in the statics and reused by every
// later call. An empty directory lifts the confinement and puts that limit back. If getrlimit
// failed, only the confinement state changes.
void confineFiles(const std::string& directory, std::uint64_t maxFileBytes) {
    // The limit the process had before the first confinement, put back when it is lifted.
    static rlimit before{};
    static bool saved = false;
    if (!saved) saved = ::getrlimit(RLIMIT_FSIZE, &before) == 0;
    detail::Confinement& c = detail::confinement();
    c.active = !directory.empty();
    c.root = directory;
    if (!saved) return;
    rlimit limit = before;
    if (c.active) {
        // A write beyond the limit fails with EFBIG instead of ending the process.
        ::signal(SIGXFSZ, SIG_IGN);
        // The soft limit is capped at the hard limit. For example, maxFileBytes 1000 with an
        // unlimited hard limit sets the soft limit to 1000.
        limit.rlim_cur = std::min<rlim_t>(static_cast<rlim_t>(maxFileBytes), before.rlim_max);
    }
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace basalt::platform
