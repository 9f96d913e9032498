// A source file as the build tool reads it: the bytes, and the same bytes cut into source lines.
//
// A line ends at an LF; a CR just before the LF belongs to the line end. A final line without an LF is
// still a line, and a file that ends with an LF has no empty line after it, so line n here is line n in
// any editor. A UTF-8 byte-order mark at the very start is dropped. Every other byte is kept as it is: the
// language's texts are 8-bit.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace basalt_tool {

class SourceText {
  public:
    explicit SourceText(std::string bytes);
    SourceText(const SourceText&) = delete;
    SourceText& operator=(const SourceText&) = delete;

    // The source lines, each without its line end; they point into this object.
    const std::vector<std::string_view>& lines() const { return lines_; }
    // Line `number` (counting from 1); empty when there is no such line.
    std::string_view line(std::size_t number) const;

  private:
    std::string bytes_;
    std::vector<std::string_view> lines_;
};

// Reads a whole file into `bytes`; false with a readable message in `error` (missing, unreadable, a
// directory).
bool readSourceFile(const std::filesystem::path& path, std::string& bytes, std::string& error);

}  // namespace basalt_tool
