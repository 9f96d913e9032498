// Statement results: how a statement used as a function hands its value to the expression that called it.
//
// A statement that yields a value writes it into one of the Interpreter's result variables and records that
// variable's type code in the record's `resultType`; the evaluator and the variable store read it back from
// there. Every handler goes through these setters, so the pairing of result variable and type code, and the
// bound of SYSTEM_STRING0 (65,535 characters and the NUL), are kept in one place.
//
// Text arguments need care for the same reason: an expression argument leaves its text in SYSTEM_STRING0, so
// resolving the next argument (or writing the result) may overwrite it. OwnedText keeps a private copy of an
// argument's text for handlers that resolve more arguments after it or build their result in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/text_buffer.h"

namespace basalt {

class Interpreter;
struct StatementRecord;
struct ArgValue;
struct Variable;

inline constexpr std::size_t kTextResultCapacity = 65536;  // SYSTEM_STRING0: 65,535 characters and the NUL
inline constexpr std::size_t kTextResultMaxLength = kTextResultCapacity - 1;

// The storage of SYSTEM_STRING0 for a handler that builds its text in place: at most `maxLength`
// characters fit before the NUL. `data` is null when the result variable does not exist.
struct TextResultStorage {
    char* data;
    std::size_t maxLength;
};
TextResultStorage textResultStorage(Interpreter& in);

// Ends the text built in place after `length` characters (cut to the capacity) and names it the result.
void commitTextResult(Interpreter& in, StatementRecord& record, std::size_t length);

// SYSTEM_STRING0 = text, cut to 65,535 characters, without naming a record's result (the evaluator's text
// value). The text may lie inside SYSTEM_STRING0 itself. Returns the number of characters stored.
std::size_t storeTextResult(Interpreter& in, std::string_view text);
// SYSTEM_STRING0 = text, cut to 65,535 characters; the text may lie inside SYSTEM_STRING0 itself. Returns the
// number of characters stored.
std::size_t setTextResult(Interpreter& in, StatementRecord& record, std::string_view text);
// SYSTEM_STRING0 = the printf-style formatted text, cut to 65,535 characters. No argument may point into
// SYSTEM_STRING0.
void printTextResult(Interpreter& in, StatementRecord& record, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void setIntResult(Interpreter& in, StatementRecord& record, std::int32_t value);    // SYSTEM_INT0
void setFloatResult(Interpreter& in, StatementRecord& record, float value);         // SYSTEM_FLOAT0
void setDoubleResult(Interpreter& in, StatementRecord& record, double value);       // SYSTEM_DOUBLE0
void setInt64Result(Interpreter& in, StatementRecord& record, std::int64_t value);  // SYSTEM_INT64
void setUIntResult(Interpreter& in, StatementRecord& record, std::uint32_t value);  // SYSTEM_INT0 as UINT
void setUInt64Result(Interpreter& in, StatementRecord& record,
                     std::uint64_t value);  // SYSTEM_INT64 as UINT64
// Names SYSTEM_STRING0 the result without changing it: a text result that did not arrive leaves the last one.
void keepTextResult(StatementRecord& record);
// SYSTEM_POINTER0 = a pointer word (see referenceWord in values/variable_store.h).
void setPointerResult(Interpreter& in, StatementRecord& record, std::uint64_t word);

// The text a resolved argument carries: a STRING variable's text bounded by its storage, any other text up
// to its NUL, empty when there is none.
std::string_view argumentText(const ArgValue& value);

// A private copy of a text argument.
class OwnedText {
  public:
    // Resolves argument `index` as wanted STRING and copies its text. False with errorCode set on failure
    // (the argument's own error, or 2 when memory ran out).
    bool fetch(Interpreter& in, StatementRecord& record, int index);
    // Copies a text that is already at hand. False with errorCode 2 when memory ran out.
    bool assign(Interpreter& in, std::string_view text);

    // False when the argument carried no text at all (an argument bound to nothing, a block-less MEMORY).
    bool present() const { return present_; }
    std::string_view view() const { return {buffer_.text() ? buffer_.text() : "", length_}; }
    const char* c_str() const { return buffer_.text() ? buffer_.text() : ""; }
    // The copy itself, for in-place changes of its characters (null before a successful fetch).
    char* data() { return buffer_.data(); }

  private:
    TextBuffer buffer_;
    std::size_t length_ = 0;
    bool present_ = false;
};

}  // namespace basalt
