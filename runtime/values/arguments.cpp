/*
 * Turns one argument of a parsed statement line into an ArgValue, choosing the reading by the kind
 * the parser recorded for it: number literal, quoted text, variable name, expression, long text,
 * or nothing. Number literals and expressions fill the 32- and 64-bit integer, float and double
 * views at once, and a named variable is loaded from its element according to its type code. The
 * result is then checked against what the handler asked for, so the handler gets either an
 * accepted value or false with errorCode set.
 */
#include "values/arguments.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "values/conversions.h"
#include "values/evaluator.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

// A number literal: a real when it holds ".", an unsigned 32-bit number when it holds "x", else a 64-bit
// decimal that is an INT when it fits in 32 bits.
void readNumberLiteral(const char* text, int wanted, ArgValue& out) {
    // Any "." anywhere in the literal makes it a real; the integer views are truncated toward
    // zero, so "2.9" gives asInt 2.
    const bool isReal = std::strchr(text, '.') != nullptr;
    if (isReal) {
        const double v = std::strtod(text, nullptr);
        out.asDouble = v;
        out.asFloat = toFloat(v);
        out.asInt64 = truncToInt64(v);
        out.asInt = truncToInt32(v);
        out.valueType = kTypeFloat;
        return;
    }
    // strtoull with base 0 reads the "0x" prefix; a value beyond 32 bits becomes 0xFFFFFFFF, whose
    // INT view is -1 while asInt64 is 4294967295.
    if (std::strchr(text, 'x') != nullptr) {
        errno = 0;
        unsigned long long v = std::strtoull(text, nullptr, 0);
        if (errno == ERANGE || v > 0xFFFFFFFFull) v = 0xFFFFFFFFull;
        const auto bits = static_cast<std::uint32_t>(v);
        out.asInt = static_cast<std::int32_t>(bits);
        out.asInt64 = static_cast<std::int64_t>(bits);
        out.asFloat = static_cast<float>(out.asInt);
        out.asDouble = static_cast<double>(out.asInt);
        out.valueType = kTypeInt;
    } else {
        errno = 0;
        // A decimal beyond 32 bits keeps its full value in asInt64 and the double view and becomes
        // an INT64, while asInt holds only its low 32 bits: 3000000000 gives asInt -1294967296.
        const long long v = std::strtoll(text, nullptr, 10);
        out.asInt64 = v;
        out.asInt = lowInt32(v);
        const bool fits = v >= INT32_MIN && v <= INT32_MAX;
        out.valueType = fits ? kTypeInt : kTypeInt64;
        out.asFloat = static_cast<float>(out.asInt);
        out.asDouble = fits ? static_cast<double>(out.asInt) : static_cast<double>(v);
    }
    // A handler that wants a handle or WINDOW receives the literal as a WINDOW whose handle is the
    // literal's INT bits.
    if (wanted == kWantHandle || wanted == kTypeWindow) {
        out.valueType = kTypeWindow;
        out.handle = static_cast<std::uint32_t>(out.asInt);
    }
}

// Also records the variable, place and address, so a handler can write a result back into the
// named element. Fails only for a label.
bool readPlace(Interpreter& in, const Place& place, int wanted, ArgValue& out) {
    const Variable& v = *place.variable;
    out.variable = place.variable;
    out.place = place;
    out.dataAddress = place.address;
    out.valueType = v.typeCode;
    const std::uint8_t* d = place.address;
    switch (v.typeCode) {
        case kTypeString: {
            // The text from the addressed element on; argumentText bounds it by the place's width.
            out.text = reinterpret_cast<const char*>(d);
            break;
        }
        case kTypeChar:
            out.asChar = loadValue<std::uint8_t>(d);
            out.asInt = out.asChar;
            out.asInt64 = out.asChar;
            break;
        case kTypeInt:
            out.asInt = loadValue<std::int32_t>(d);
            out.asFloat = static_cast<float>(out.asInt);
            out.asDouble = out.asInt;
            out.asInt64 = out.asInt;
            break;
        case kTypeFloat:
            out.asFloat = loadValue<float>(d);
            out.asDouble = out.asFloat;
            out.asInt = truncToInt32(out.asDouble);
            out.asInt64 = truncToInt64(out.asDouble);
            break;
        case kTypeWord:
            out.asInt = loadValue<std::uint16_t>(d);
            out.asFloat = static_cast<float>(out.asInt);
            out.asDouble = out.asInt;
            out.asInt64 = out.asInt;
            break;
        case kTypeDouble:
            out.asDouble = loadValue<double>(d);
            out.asFloat = toFloat(out.asDouble);
            out.asInt = truncToInt32(out.asDouble);
            out.asInt64 = truncToInt64(out.asDouble);
            break;
        case kTypeInt64:
        case kTypeUInt64:
            out.asInt64 = loadValue<std::int64_t>(d);
            out.asInt = lowInt32(out.asInt64);
            out.asFloat = static_cast<float>(out.asInt);
            out.asDouble = static_cast<double>(out.asInt64);
            break;
        // The UINT's bits are kept in asInt, so 4294967295 reads as asInt -1 while asInt64, float
        // and double keep 4294967295.
        case kTypeUInt: {
            const auto u = loadValue<std::uint32_t>(d);
            out.asInt = static_cast<std::int32_t>(u);
            out.asInt64 = u;
            out.asFloat = static_cast<float>(u);
            out.asDouble = u;
            break;
        }
        case kTypeMemory:
            out.handle = firstWord(place);
            // Only a block this run allocated is read as a text; a forged or stale word carries none.
            if (const BlockTable::Block* block = in.memoryBlocks.find(out.handle)) {
                out.text = reinterpret_cast<const char*>(block->bytes);
                out.blockSize = static_cast<std::uint32_t>(block->size);
            }
            // A MEMORY variable passes as a string when a string is wanted, so checkWanted accepts
            // it; its text stays null unless the word named a known block.
            if (wanted == kTypeString) out.valueType = kTypeString;
            break;
        case kTypeLabel:
            return raiseError(in, kErrBadArgument);
        default:
            out.handle = firstWord(place);
            break;
    }
    return true;
}

// Yields true or raiseError's result. Besides the classes and an exact match, a UINT is accepted
// where an INT is wanted.
bool checkWanted(Interpreter& in, const ArgValue& value, int wanted) {
    if (wanted == kWantAny || wanted == kWantHandle) return true;
    if (wanted == kWantNumeric) return isNumericType(value.valueType) || raiseError(in, kErrNumberExpected);
    if (value.valueType == wanted) return true;
    if (wanted == kTypeInt) return value.valueType == kTypeUInt || raiseError(in, kErrIntegerExpected);
    return raiseError(in, kErrWrongType);
}

}  // namespace

bool getArgument(Interpreter& in, ArgValue& out, StatementRecord& record, int index, int wanted) {
    // Clearing first means every view a branch below does not set reads as zero or null.
    out = ArgValue{};
    if (index < 0 || index >= record.argc) return raiseError(in, kErrWrongArgCount);
    char* text = record.args[index];
    switch (record.argKind[index]) {
        case kArgNumber:
            readNumberLiteral(text, wanted, out);
            break;
        case kArgText: {
            // The text runs from the first to the last quote, so inner quotes survive: the
            // argument "a"b" gives a"b. A lone quote, where close equals open, is refused.
            char* open = std::strchr(text, '"');
            char* close = std::strrchr(text, '"');
            if (!open || close == open) return raiseError(in, kErrBadArgument);
            *close = '\0';
            out.text = open + 1;
            out.valueType = kTypeString;
            break;
        }
        case kArgName: {
            const Place place = resolveVariable(in, text, nullptr, true);
            if (!place) return raiseError(in, kErrBadArgument);
            if (!readPlace(in, place, wanted, out)) return false;
            break;
        }
        case kArgExpression: {
            const double value = evaluateExpression(in, text);
            // The evaluator reports failure through errorCode, not through its returned value.
            if (in.errorCode != 0) return false;
            out.asDouble = value;
            if (in.stringResult) {
                // A text result is read from SYSTEM_STRING0's storage, where the evaluator leaves
                // text values; without that variable the text is empty.
                out.text = in.systemString ? reinterpret_cast<const char*>(in.systemString->storage) : "";
                out.valueType = kTypeString;
            } else {
                out.asInt = truncToInt32(value);
                out.asInt64 = truncToInt64(value);
                out.asFloat = toFloat(value);
                out.valueType = kTypeDouble;
            }
            break;
        }
        case kArgLongText:
            out.text = record.longTexts[index].text() ? record.longTexts[index].text() : "";
            out.valueType = kTypeString;
            break;
        case 5:
            // An argument bound to nothing: an empty value.
            break;
        default:
            return raiseError(in, kErrBadArgument);
    }
    // Also catches an error a branch left set without returning false.
    if (in.errorCode != 0) return false;
    return checkWanted(in, out, wanted);
}

}  // namespace basalt
