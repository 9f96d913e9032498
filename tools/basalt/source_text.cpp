/*
 * Splits a source file into line views over the bytes it owns, and reads such files whole.
 */
#include "tools/basalt/source_text.h"

#include <system_error>

#include "tools/basalt/binder.h"

namespace basalt_tool {

namespace fs = std::filesystem;

SourceText::SourceText(std::string bytes) : bytes_(std::move(bytes)) {
    // The views in lines_ point into bytes_, which is why SourceText cannot be copied.
    std::string_view text = bytes_;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines_.push_back(line);
        // When the file ends with an LF, the text left after it is empty and the loop stops, so no
        // empty last line is added; "a\r\nb" gives the lines "a" and "b".
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

std::string_view SourceText::line(std::size_t number) const {
    return number >= 1 && number <= lines_.size() ? lines_[number - 1] : std::string_view();
}

bool readSourceFile(const fs::path& path, std::string& bytes, std::string& error) {
    std::error_code ec;
    // Checked first so that a directory gets its own message rather than a failed read.
    if (fs::is_directory(path, ec)) {
        error = "cannot read '" + path.string() + "': it is a directory";
        return false;
    }
    std::vector<std::uint8_t> raw;
    if (!readWholeFile(path, raw, error)) return false;
    bytes.assign(raw.begin(), raw.end());
    return true;
}

}  // namespace basalt_tool
