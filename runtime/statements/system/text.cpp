// Text functions. Texts are 8-bit byte strings counted from 1 at the script level; every text result goes
// to SYSTEM_STRING0 (65,535 characters at most), integer results to SYSTEM_INT0 and VAL's number to
// SYSTEM_DOUBLE0, so that expressions can call these statements as functions.
//
// An argument that is an expression leaves its text in SYSTEM_STRING0, which the next argument or the result
// may overwrite: a handler that resolves more arguments after a text takes a private copy of it (OwnedText).
// Handlers with a single text argument copy it into the result first and then work in place.
#include "statements/system/text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "core/statement_record.h"
#include "platform/platform.h"
#include "values/arguments.h"
#include "values/conversions.h"
#include "values/record_image.h"
#include "values/results.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

// The join of CONCAT$ holds this many characters; a longer join is cut there.
constexpr std::size_t kJoinMaxLength = 32767;

bool isBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Resolves argument `index` as a number and returns its 32-bit integer form.
bool numberArgument(Interpreter& in, StatementRecord& record, int index, std::int64_t& out) {
    ArgValue value;
    if (!getArgument(in, value, record, index, kWantNumeric)) return false;
    out = value.asInt;
    return true;
}

// Count characters of `c` as the text result; a count of 0 or less gives an empty text, a count beyond the
// capacity is cut to it, and the character 0 ends the text at once.
void setRepeatedResult(Interpreter& in, StatementRecord& record, std::int64_t count, char c) {
    const TextResultStorage out = textResultStorage(in);
    std::size_t n = count <= 0 || c == '\0' ? 0 : static_cast<std::size_t>(count);
    if (n > out.maxLength) n = out.maxLength;
    if (out.data && n > 0) std::memset(out.data, c, n);
    commitTextResult(in, record, n);
}

// Copies the single text argument into the result and returns the stored text for in-place work.
bool textIntoResult(Interpreter& in, StatementRecord& record, std::string_view& stored) {
    if (record.argc != 1) return raiseError(in, kErrWrongArgCount);
    ArgValue value;
    if (!getArgument(in, value, record, 0, kTypeString)) return false;
    const std::size_t length = setTextResult(in, record, argumentText(value));
    const TextResultStorage out = textResultStorage(in);
    stored = out.data ? std::string_view(out.data, length) : std::string_view{};
    return true;
}

// The end of a text that LEFT$ or RIGHT$ keeps: at most n characters of it, n not negative.
bool keepEnd(Interpreter& in, StatementRecord& record, bool fromRight) {
    if (record.argc != 2) return raiseError(in, kErrWrongArgCount);
    OwnedText text;
    std::int64_t n = 0;
    if (!text.fetch(in, record, 0) || !numberArgument(in, record, 1, n)) return false;
    if (n < 0) return raiseError(in, kErrBadPosition);
    const std::string_view all = text.view();
    const std::size_t keep =
        static_cast<std::uint64_t>(n) < all.size() ? static_cast<std::size_t>(n) : all.size();
    setTextResult(in, record, fromRight ? all.substr(all.size() - keep) : all.substr(0, keep));
    return true;
}

}  // namespace

// MID$(text, start [, length]) -> text
// Positions count from 1; a start past the end gives an empty text, a missing length takes the rest.
bool stmtMid(Interpreter& in, StatementRecord& record) {
    if (record.argc != 2 && record.argc != 3) return raiseError(in, kErrWrongArgCount);
    OwnedText text;
    std::int64_t start = 0;
    if (!text.fetch(in, record, 0) || !numberArgument(in, record, 1, start)) return false;
    std::int64_t length = static_cast<std::int64_t>(text.view().size());
    if (record.argc == 3 && !numberArgument(in, record, 2, length)) return false;
    const std::int64_t from = start - 1;
    if (length < 0 || from < 0) return raiseError(in, kErrBadPosition);
    const std::string_view all = text.view();
    const std::size_t at =
        static_cast<std::uint64_t>(from) < all.size() ? static_cast<std::size_t>(from) : all.size();
    setTextResult(in, record, all.substr(at, static_cast<std::size_t>(length)));
    return true;
}

// LEFT$(text, n) -> text: the first n characters, the whole text when it is shorter
bool stmtLeft(Interpreter& in, StatementRecord& record) {
    return keepEnd(in, record, false);
}

// RIGHT$(text, n) -> text: the last n characters, the whole text when it is shorter
bool stmtRight(Interpreter& in, StatementRecord& record) {
    return keepEnd(in, record, true);
}

// CONCAT$(text [, text ...]) -> text
// Each text is appended as soon as it is resolved, so a later expression cannot disturb an earlier one.
bool stmtConcat(Interpreter& in, StatementRecord& record) {
    if (record.argc < 1) return raiseError(in, kErrWrongArgCount);
    TextBuffer join;
    if (join.reserve(kJoinMaxLength + 1) < kJoinMaxLength + 1) return raiseError(in, kErrOutOfMemory);
    std::size_t length = 0;
    for (int i = 0; i < record.argc; ++i) {
        ArgValue value;
        if (!getArgument(in, value, record, i, kTypeString)) return false;
        const std::string_view piece = argumentText(value).substr(0, kJoinMaxLength - length);
        if (!piece.empty()) std::memcpy(join.data() + length, piece.data(), piece.size());
        length += piece.size();
    }
    setTextResult(in, record, std::string_view(join.text(), length));
    return true;
}

// LEN(value) -> INT
// A text's length, a block's recorded size, an open file's size in bytes, a record's flat size, or the
// storage size of any other variable (element size × element count).
bool stmtLength(Interpreter& in, StatementRecord& record) {
    if (record.argc != 1) return raiseError(in, kErrWrongArgCount);
    ArgValue value;
    if (!getArgument(in, value, record, 0, kWantAny)) return false;
    std::int64_t length = 0;
    switch (value.valueType) {
        case kTypeString:
            length = static_cast<std::int64_t>(argumentText(value).size());
            break;
        case kTypeMemory:
            length = value.blockSize;
            break;
        case kTypeFile:
        case kTypeBFile: {
            // Only a stream this run opened (or a standard one) is asked for its size.
            std::FILE* stream = in.openStreams.find(loadValue<std::uintptr_t>(value.dataAddress));
            if (!stream) return raiseError(in, kErrFileNotOpen);
            length = platform::openFileSize(stream);
            break;
        }
        case kTypeUser:
            length = static_cast<std::int64_t>(instanceSize(in, loadValue<Variable*>(value.dataAddress)));
            break;
        default: {
            Variable* v = value.variable;
            if (!v) {
                // A value that is no variable: its text is taken as a variable's name.
                v = resolveVariable(in, record.args[0], nullptr, false).variable;
                if (!v) return raiseError(in, kErrUnknownName);
            }
            length = static_cast<std::int64_t>(std::uint64_t{typeInfo(v->typeCode).elementSize} * v->count);
            break;
        }
    }
    setIntResult(in, record, saturateOffset(length));
    return true;
}

// ASC(text) -> INT: the code of the first character, 0 for an empty text.
bool stmtAsc(Interpreter& in, StatementRecord& record) {
    if (record.argc != 1) return raiseError(in, kErrWrongArgCount);
    ArgValue value;
    if (!getArgument(in, value, record, 0, kTypeString)) return false;
    const std::string_view text = argumentText(value);
    setIntResult(in, record, text.empty() ? 0 : static_cast<unsigned char>(text[0]));
    return true;
}

// CHR$(code) -> text of one character: the low 8 bits of the code (code 0 gives an empty text).
bool stmtChr(Interpreter& in, StatementRecord& record) {
    if (record.argc != 1) return raiseError(in, kErrWrongArgCount);
    std::int64_t code = 0;
    if (!numberArgument(in, record, 0, code)) return false;
    setRepeatedResult(in, record, 1, static_cast<char>(code & 0xFF));
    return true;
}

// VAL(text) -> DOUBLE
// Leading blanks are skipped and the conversion stops at the first character that does not fit.
bool stmtVal(Interpreter& in, StatementRecord& record) {
    if (record.argc != 1) return raiseError(in, kErrWrongArgCount);
    OwnedText text;
    if (!text.fetch(in, record, 0)) return false;
    setDoubleResult(in, record, std::strtod(text.c_str(), nullptr));
    return true;
}

// STRING$(count, character) -> text
// The character is the first one of a text, or the low 8 bits of a CHAR, INT, FLOAT or DOUBLE value.
bool stmtRepeatChar(Interpreter& in, StatementRecord& record) {
    if (record.argc != 2) return raiseError(in, kErrWrongArgCount);
    std::int64_t count = 0;
    if (!numberArgument(in, record, 0, count)) return false;
    ArgValue value;
    if (!getArgument(in, value, record, 1, kWantAny)) return false;
    char c = '\0';
    switch (value.valueType) {
        case kTypeString: {
            const std::string_view text = argumentText(value);
            c = text.empty() ? '\0' : text[0];
            break;
        }
        case kTypeChar:
        case kTypeInt:
        case kTypeFloat:
        case kTypeDouble:
            c = static_cast<char>(value.asInt & 0xFF);
            break;
        default:
            return raiseError(in, kErrWrongType);
    }
    setRepeatedResult(in, record, count, c);
    return true;
}

// SPACE$(count) -> text of count spaces
bool stmtSpaces(Interpreter& in, StatementRecord& record) {
    if (record.argc != 1) return raiseError(in, kErrWrongArgCount);
    std::int64_t count = 0;
    if (!numberArgument(in, record, 0, count)) return false;
    setRepeatedResult(in, record, count, ' ');
    return true;
}

// LTRIM$(text) -> text without its leading spaces and tabs
bool stmtTrimLeft(Interpreter& in, StatementRecord& record) {
    std::string_view text;
    if (!textIntoResult(in, record, text)) return false;
    std::size_t skip = 0;
    while (skip < text.size() && isBlankOrTab(text[skip]))
        ++skip;
    setTextResult(in, record, text.substr(skip));
    return true;
}

// RTRIM$(text) -> text without its trailing white space (line ends included)
bool stmtTrimRight(Interpreter& in, StatementRecord& record) {
    std::string_view text;
    if (!textIntoResult(in, record, text)) return false;
    std::size_t keep = text.size();
    while (keep > 0 && isWhiteSpace(text[keep - 1]))
        --keep;
    commitTextResult(in, record, keep);
    return true;
}

// INSTR([start,] text, sought) -> INT
// The 1-based position of the first occurrence at or after start, 0 when there is none; an empty sought
// text is found at the start.
bool stmtInstr(Interpreter& in, StatementRecord& record) {
    if (record.argc != 2 && record.argc != 3) return raiseError(in, kErrWrongArgCount);
    std::int64_t start = 1;
    const int first = record.argc == 3 ? 1 : 0;
    if (first == 1 && !numberArgument(in, record, 0, start)) return false;
    if (start < 1) start = 1;
    OwnedText text;
    OwnedText sought;
    if (!text.fetch(in, record, first) || !sought.fetch(in, record, first + 1)) return false;
    const std::size_t from = static_cast<std::size_t>(start - 1);
    std::int32_t position = 0;
    if (sought.present() && from < text.view().size()) {
        const std::size_t found = text.view().find(sought.view(), from);
        if (found != std::string_view::npos) position = static_cast<std::int32_t>(found + 1);
    }
    setIntResult(in, record, position);
    return true;
}

void upperCaseAscii(char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
}

void lowerCaseAscii(char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
}

// UCASE$(text) -> text with a to z made upper case
bool stmtUpper(Interpreter& in, StatementRecord& record) {
    std::string_view text;
    if (!textIntoResult(in, record, text)) return false;
    upperCaseAscii(textResultStorage(in).data, text.size());
    return true;
}

// LCASE$(text) -> text with A to Z made lower case
bool stmtLower(Interpreter& in, StatementRecord& record) {
    std::string_view text;
    if (!textIntoResult(in, record, text)) return false;
    lowerCaseAscii(textResultStorage(in).data, text.size());
    return true;
}

// OVERWRITE target, start, count, source
// Copies source characters onto the target variable's text from position start, stopping at the target's
// end, the source's end or after count characters: the target never grows. Anything that does not fit
// those terms changes nothing and is no error.
bool stmtOverwrite(Interpreter& in, StatementRecord& record) {
    if (record.argc != 4) return raiseError(in, kErrWrongArgCount);
    ArgValue target;
    if (!getArgument(in, target, record, 0, kTypeString)) return false;
    std::int64_t start = 0;
    std::int64_t count = 0;
    if (!numberArgument(in, record, 1, start) || !numberArgument(in, record, 2, count)) return false;
    ArgValue source;
    if (!getArgument(in, source, record, 3, kTypeString)) return false;
    const std::string_view from = argumentText(source);

    // Only a variable's own text is written: a STRING element (held by this statement, so it outlives
    // whatever the later arguments ran), or the block a MEMORY element names now, looked up after the
    // later arguments, which may have freed or resized it.
    char* writable = nullptr;
    std::size_t targetLength = 0;
    if (target.variable && target.variable->typeCode == kTypeString) {
        writable = reinterpret_cast<char*>(target.dataAddress);
        targetLength = placeText(target.place).size();
    } else if (target.variable && target.variable->typeCode == kTypeMemory) {
        if (const BlockTable::Block* block = in.memoryBlocks.find(firstWord(target.place))) {
            writable = reinterpret_cast<char*>(block->bytes);
            targetLength = textWithin(writable, block->size).size();
        }
    }

    if (!writable || !source.text || start < 1 || count <= 0) return true;
    const std::size_t at = static_cast<std::size_t>(start - 1);
    if (at >= targetLength) return true;
    std::size_t n = targetLength - at;
    if (static_cast<std::uint64_t>(count) < n) n = static_cast<std::size_t>(count);
    if (from.size() < n) n = from.size();
    if (n > 0) std::memmove(writable + at, from.data(), n);
    return true;
}

}  // namespace basalt
