// INPUT reads one line of standard input (at most 254 characters; the rest of a longer line is discarded, so
// the next INPUT starts on the next line) and stores it converted to the target's type. A prompt is printed
// without a newline and flushed before the wait.
#include "statements/core/input.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "platform/platform.h"
#include "statements/core/print.h"
#include "values/arguments.h"
#include "values/conversions.h"
#include "values/text_helpers.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

constexpr std::size_t kLineCapacity = 255;

// Reads one line without its newline (and without a CR before it). False at the end of input before any
// character.
bool readLine(char* buffer, std::size_t capacity) {
    std::size_t n = 0;
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(stdin)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (n + 1 < capacity) buffer[n++] = static_cast<char>(c);
    }
    if (n > 0 && buffer[n - 1] == '\r') --n;
    buffer[n] = '\0';
    return any;
}

}  // namespace

// INPUT ["prompt",] variable
bool stmtInput(Interpreter& in, StatementRecord& record) {
    if (record.argc == 0) return raiseError(in, kErrWrongArgCount);
    int target = 0;
    const char* first = record.args[0];
    while (*first == ' ' || *first == '\t')
        ++first;
    if (*first == '"') {
        if (record.argc < 2) return raiseError(in, kErrWrongArgCount);
        const std::uint16_t argc = record.argc;
        record.argc = 1;
        record.resultType = 1;
        const bool printed = stmtPrint(in, record);
        record.argc = argc;
        record.resultType = kNoResult;
        if (!printed) return false;
        target = 1;
    }
    std::fflush(stdout);

    char name[kArgumentCapacity];
    copyText(name, sizeof name, record.args[target]);
    const Place v = resolveVariable(in, name, nullptr, true);
    if (!v) return raiseError(in, kErrUnknownName);

    char line[kLineCapacity];
    if (!readLine(line, sizeof line)) return raiseError(in, kErrEndOfInput);
    switch (v->typeCode) {
        case kTypeString: {
            if (!storePlaceText(v, line)) return raiseError(in, kErrWrongType);
            break;
        }
        case kTypeChar:
            storeValue<std::uint8_t>(v.address, static_cast<std::uint8_t>(line[0]));
            break;
        case kTypeInt:
            storeValue<std::int32_t>(v.address, parseLong32(line));
            break;
        case kTypeUInt:
            storeValue<std::uint32_t>(v.address, parseUnsigned32(line));
            break;
        case kTypeWord:
            storeValue<std::uint16_t>(v.address, static_cast<std::uint16_t>(parseLong32(line)));
            break;
        case kTypeFloat:
            storeValue<float>(v.address, toFloat(std::strtod(line, nullptr)));
            break;
        case kTypeDouble:
            storeValue<double>(v.address, std::strtod(line, nullptr));
            break;
        case kTypeInt64:
        case kTypeUInt64:
            storeValue<std::int64_t>(v.address, parseDecimal64(line, v->typeCode == kTypeUInt64));
            break;
        default:
            return raiseError(in, kErrWrongType);
    }
    return true;
}

// INKEY$ [(virtualKey)] -> STRING
// The character of a pending key press, or its virtual-key code when asked; empty when no key is waiting.
bool stmtPollKey(Interpreter& in, StatementRecord& record) {
    if (record.argc > 1) return raiseError(in, kErrBadArgument);
    bool virtualKey = false;
    if (record.argc == 1) {
        ArgValue which;
        if (!getArgument(in, which, record, 0, kWantNumeric)) return false;
        virtualKey = which.asInt != 0;
    }
    std::fflush(stdout);
    const int key = platform::pollKey(virtualKey);
    std::uint8_t* text = in.systemString->storage;
    text[0] = static_cast<std::uint8_t>(key);
    text[1] = 0;
    record.resultType = kTypeString;
    return true;
}

}  // namespace basalt
