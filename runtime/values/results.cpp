/*
 * Writes statement results into the interpreter's system result variables and sets the statement
 * record's result type to match. Text results go into SYSTEM_STRING0's storage, capped by
 * textResultStorage at the smaller of its capacity less one and kTextResultMaxLength, and every
 * text path that stores text ends through endTextResult, which places the NUL. The numeric setters
 * store into the matching system variable's storage. OwnedText copies an argument's text into a
 * private buffer, so later argument resolution or result writing cannot overwrite it.
 */
#include "values/results.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "core/statement_record.h"
#include "values/arguments.h"
#include "values/type_codes.h"
#include "values/value_access.h"

namespace basalt {
namespace {

std::uint8_t* resultWord(Variable* v) {
    // A missing result variable yields null storage instead of being dereferenced.
    return v ? v->storage : nullptr;
}

}  // namespace

TextResultStorage textResultStorage(Interpreter& in) {
    Variable* v = in.systemString;
    std::uint8_t* storage = v ? v->storage : nullptr;
    if (!storage || v->count == 0) return {nullptr, 0};
    // One byte is kept for the NUL: 10 bytes of storage allow 9 characters.
    const std::size_t room = v->count - 1;
    return {reinterpret_cast<char*>(storage), room < kTextResultMaxLength ? room : kTextResultMaxLength};
}

namespace {

// Ends the text in SYSTEM_STRING0 after `length` characters.
std::size_t endTextResult(Interpreter& in, std::size_t length) {
    const TextResultStorage out = textResultStorage(in);
    if (!out.data) return 0;
    // Cutting the length to the room keeps out.data[length] inside the storage.
    length = length < out.maxLength ? length : out.maxLength;
    out.data[length] = '\0';
    return length;
}

}  // namespace

void commitTextResult(Interpreter& in, StatementRecord& record, std::size_t length) {
    endTextResult(in, length);
    record.resultType = kTypeString;
}

std::size_t storeTextResult(Interpreter& in, std::string_view text) {
    const TextResultStorage out = textResultStorage(in);
    if (!out.data) return 0;
    const std::size_t length = text.size() < out.maxLength ? text.size() : out.maxLength;
    // The move is skipped when the text already starts at the storage; memmove covers text lying
    // elsewhere inside it.
    if (length > 0 && out.data != text.data()) std::memmove(out.data, text.data(), length);
    return endTextResult(in, length);
}

std::size_t setTextResult(Interpreter& in, StatementRecord& record, std::string_view text) {
    const std::size_t length = storeTextResult(in, text);
    record.resultType = kTypeString;
    return length;
}

void printTextResult(Interpreter& in, StatementRecord& record, const char* format, ...) {
    const TextResultStorage out = textResultStorage(in);
    int n = 0;
    if (out.data) {
        va_list args;
        va_start(args, format);
        // The size passed includes the NUL. vsnprintf returns the length the full text would have
        // had, which commitTextResult cuts back to maxLength; a negative return becomes zero.
        n = std::vsnprintf(out.data, out.maxLength + 1, format, args);
        va_end(args);
    }
    commitTextResult(in, record, n > 0 ? static_cast<std::size_t>(n) : 0);
}

void setIntResult(Interpreter& in, StatementRecord& record, std::int32_t value) {
    storeValue(resultWord(in.systemInt), value);
    record.resultType = kTypeInt;
}

void setFloatResult(Interpreter& in, StatementRecord& record, float value) {
    storeValue(resultWord(in.systemFloat), value);
    record.resultType = kTypeFloat;
}

void setDoubleResult(Interpreter& in, StatementRecord& record, double value) {
    storeValue(resultWord(in.systemDouble), value);
    record.resultType = kTypeDouble;
}

void setInt64Result(Interpreter& in, StatementRecord& record, std::int64_t value) {
    storeValue(resultWord(in.systemInt64), value);
    record.resultType = kTypeInt64;
}

void setUIntResult(Interpreter& in, StatementRecord& record, std::uint32_t value) {
    // UINT shares SYSTEM_INT0 with INT; only the recorded type tells the two apart.
    storeValue(resultWord(in.systemInt), value);
    record.resultType = kTypeUInt;
}

void setUInt64Result(Interpreter& in, StatementRecord& record, std::uint64_t value) {
    storeValue(resultWord(in.systemInt64), value);
    record.resultType = kTypeUInt64;
}

void keepTextResult(StatementRecord& record) {
    record.resultType = kTypeString;
}

std::string_view argumentText(const ArgValue& value) {
    if (!value.text) return {};
    // A STRING variable's text comes from its place, bounded by its storage.
    if (value.variable && value.variable->typeCode == kTypeString) return placeText(value.place);
    // A block need not hold a NUL: its text never reaches past the size recorded for it.
    if (value.blockSize > 0) return textWithin(value.text, value.blockSize);
    return value.text;
}

bool OwnedText::assign(Interpreter& in, std::string_view text) {
    // The source may be this buffer's own text; a reserve that moves it would leave it dangling.
    if (buffer_.text() && text.data() >= buffer_.text() &&
        text.data() < buffer_.text() + buffer_.capacity()) {
        std::memmove(buffer_.data(), text.data(), text.size());
    } else {
        // Room for the characters and the NUL; a capacity smaller than requested is reported as
        // out of memory.
        if (buffer_.reserve(static_cast<std::uint32_t>(text.size() + 1)) < text.size() + 1) {
            in.errorCode = kErrOutOfMemory;
            return false;
        }
        if (!text.empty()) std::memcpy(buffer_.data(), text.data(), text.size());
    }
    buffer_.data()[text.size()] = '\0';
    length_ = text.size();
    present_ = true;
    return true;
}

bool OwnedText::fetch(Interpreter& in, StatementRecord& record, int index) {
    ArgValue value;
    // Cleared first, so a failed fetch leaves the object reporting no text.
    present_ = false;
    length_ = 0;
    if (!getArgument(in, value, record, index, kTypeString)) return false;
    // Presence is taken from the raw argument, because assign sets present_ to true even for empty
    // text.
    const bool present = value.text != nullptr;
    if (!assign(in, argumentText(value))) return false;
    present_ = present;
    return true;
}

void setPointerResult(Interpreter& in, StatementRecord& record, std::uint64_t word) {
    // Without SYSTEM_POINTER0 or its storage the word is dropped, but the result type is still
    // set.
    if (Variable* p = in.systemPointer; p && p->storage) storeValue<std::uintptr_t>(p->storage, word);
    record.resultType = kTypePointer;
}

}  // namespace basalt
