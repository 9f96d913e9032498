// Confinement of the files a script names to one directory, for harnesses that run untrusted programs
// (platform::confineFiles). Shared by both platform implementations; nothing outside platform/ uses it.
#pragma once

#include <cstdint>
#include <string>

namespace basalt::platform::detail {

struct Confinement {
    bool active = false;
    std::string root;
};

inline Confinement& confinement() {
    static Confinement state;
    return state;
}

// The path to hand the system for a path a script gave: the path itself when nothing is confined; inside
// the root when it is a plain relative path; false, when confined, for anything that could reach outside it:
// an empty or absolute path, a drive or device ("C:", "\\?\"), a backslash, or a ".." part.
inline bool confinedPath(const char* path, std::string& out) {
    if (!path) return false;
    const Confinement& c = confinement();
    if (!c.active) {
        out = path;
        return true;
    }
    const std::string text(path);
    if (text.empty() || text.front() == '/' || text.find_first_of("\\:") != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('/', start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    out = c.root + "/" + text;
    return true;
}

// A path a script gave, as the system is to see it: null when confinement refuses it (or memory ran out), so
// the file function fails as for a file that cannot be opened.
class ScriptPath {
  public:
    explicit ScriptPath(const char* path) {
        try {
            ok_ = confinedPath(path, text_);
        } catch (...) {
            ok_ = false;
        }
    }
    const char* c_str() const { return ok_ ? text_.c_str() : nullptr; }

  private:
    std::string text_;
    bool ok_ = false;
};

}  // namespace basalt::platform::detail
