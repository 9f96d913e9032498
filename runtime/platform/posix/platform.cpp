// Linux implementation of the platform interface.
#include "platform/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace basalt::platform {
namespace {

// Reads a file through a descriptor, one pread at a time.
class FileSource : public image::ByteSource {
public:
    explicit FileSource(const char* path) : fd_(::open(path, O_RDONLY | O_CLOEXEC)) {
        struct stat st {};
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && st.st_size > 0) size_ = static_cast<std::uint64_t>(st.st_size);
    }
    ~FileSource() override {
        if (fd_ >= 0) ::close(fd_);
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool ok() const { return fd_ >= 0; }
    std::uint64_t size() const override { return size_; }
    bool read(std::uint64_t offset, std::uint64_t count, std::uint8_t* out) const override {
        if (offset > size_ || count > size_ - offset) return false;
        while (count > 0) {
            const ssize_t got = ::pread(fd_, out, count, static_cast<off_t>(offset));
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

char pathSeparator() { return '/'; }

std::string executablePath() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return std::string(buffer, static_cast<std::size_t>(n));
}

std::optional<std::vector<std::uint8_t>> loadOwnResource(const image::ResourceKey& type,
                                                         const image::ResourceKey& name) {
    FileSource self("/proc/self/exe");
    if (!self.ok()) return std::nullopt;
    const std::optional<image::ResourceLocation> where = image::findResource(self, type, name);
    if (!where) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(where->size);
    } catch (...) {
        return std::nullopt;
    }
    if (!self.read(where->offset, where->size, bytes.data())) return std::nullopt;
    return bytes;
}

int showMessageBox(const char* text, const char* caption, std::uint32_t) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n%s\n", caption ? caption : "", text ? text : "");
    std::fflush(stderr);
    return 1;
}

std::int64_t openFileSize(std::FILE* stream) {
    if (!stream) return -1;
    std::fflush(stream);
    struct stat st {};
    const int fd = ::fileno(stream);
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<std::int64_t>(st.st_size);
}

std::uint64_t calendarSeconds() {
    const time_t now = ::time(nullptr);
    return now < 0 ? 0 : static_cast<std::uint64_t>(now);
}

}  // namespace basalt::platform
