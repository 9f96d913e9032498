// Console and text-file output.
#pragma once

#include <cstddef>
#include <string_view>

namespace basalt {

class Interpreter;
struct StatementRecord;
struct ArgValue;
struct Place;

bool stmtPrint(Interpreter& in, StatementRecord& record);

// Prints the record's values as one line: to standard output like PRINT (file null), or, ended always, to
// the text file whose FILE element `file` names (the values then start at argument 1).
bool printLine(Interpreter& in, StatementRecord& record, const Place* file);

// Appends the printed form of a value (by its type) to a bounded text: the formatting PRINT uses, shared
// with the statements that write numbers as text.
class OutputBuilder {
  public:
    OutputBuilder(char* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {
        buffer_[0] = '\0';
    }
    void append(std::string_view text);
    void appendFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void appendValue(const ArgValue& value, int precision);
    const char* text() const { return buffer_; }
    std::size_t length() const { return length_; }

  private:
    char* buffer_;
    std::size_t capacity_;  // bytes, the NUL included
    std::size_t length_ = 0;
};

}  // namespace basalt
