// Assignment stores each value into the target by the value's kind as the parser classified it: a number
// literal and a text literal are read as text, a single variable is converted by a fixed matrix of source
// and target types, and only an expression is evaluated. Combinations the matrix does not list fail with
// error 11. Several values (a raw assignment record with more arguments) fill consecutive array elements.
//
// The target's place is taken once, before any value is read; each value is read through a place of its
// own, so one variable on both sides (a[1] = a[2], recs[1] = recs[0]) copies one element into another. The
// statement holds the target, so a value that runs a sub deleting it writes into storage that is freed only
// when the statement is done.
#include "statements/core/assignment.h"

#include <cstdlib>
#include <cstring>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "values/conversions.h"
#include "values/evaluator.h"
#include "values/record_image.h"
#include "values/text_helpers.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

// Where one value goes: the element's address and, for texts, the bytes available there (NUL included)
// and whether just one character is replaced.
struct Destination {
    Variable& variable;
    std::uint8_t* at;
    std::size_t textCapacity;
    bool oneCharacter;
};

bool isArray(const Variable& v) {
    if (v.typeCode == kTypeString) return v.textStride > 1 || v.dims[1] > 0;
    return v.dimensioned;
}

std::uint8_t* storageEnd(const Variable& v) {
    if (!v.dimensioned || !v.storage) return nullptr;
    return v.storage + storageBytes(v);
}

// Bytes between two elements of the target.
std::size_t elementStep(const Variable& v) {
    if (v.typeCode == kTypeString) return textElementBytes(v);
    return typeInfo(v.typeCode).elementSize;
}

// Writes a number as the variable's data word: 32 bits, or the native word for handle-like types.
void storeWord(const Destination& d, std::int64_t value) {
    if (typeInfo(d.variable.typeCode).elementSize == 8) {
        storeValue<std::int64_t>(d.at, value);
    } else {
        storeValue<std::int32_t>(d.at, lowInt32(value));
    }
}

// Copies a text into a STRING element, bounded by the element. A one-character selection replaces exactly
// that character; the last byte of a string's storage holds its terminator and is never replaced.
bool storeText(Interpreter& in, const Destination& d, std::string_view text) {
    const Place place{&d.variable, d.at, static_cast<std::uint32_t>(d.textCapacity), d.oneCharacter};
    return storePlaceText(place, text) || raiseError(in, kErrIndexRange);
}

bool storeNumberLiteral(Interpreter& in, const Destination& d, const char* text) {
    std::uint8_t* at = d.at;
    switch (d.variable.typeCode) {
        case kTypeString:
        case kTypeLabel:
        case kTypeUser:
            return raiseError(in, kErrCannotAssign);
        case kTypeChar:
            storeValue<std::uint8_t>(at, static_cast<std::uint8_t>(parseLong32(text)));
            return true;
        case kTypeFloat:
            storeValue<float>(at, toFloat(std::strtod(text, nullptr)));
            return true;
        case kTypeWord:
            storeValue<std::uint16_t>(at, static_cast<std::uint16_t>(parseLong32(text)));
            return true;
        case kTypeDouble:
            storeValue<double>(at, std::strtod(text, nullptr));
            return true;
        case kTypeInt64:
        case kTypeUInt64: {
            const char* t = text;
            while (*t == ' ' || *t == '\t')
                ++t;
            if (t[0] != '\0' && t[1] == 'x') {
                const double v = evaluateExpression(in, t);
                if (in.errorCode != 0) return false;
                storeValue<std::int64_t>(at, truncToInt64(v));
            } else {
                storeValue<std::int64_t>(at, parseDecimal64(t, d.variable.typeCode == kTypeUInt64));
            }
            return true;
        }
        case kTypeUInt:
            storeValue<std::uint32_t>(at, parseUnsigned32(text));
            return true;
        default:
            storeWord(d, parseLong32(text));
            return true;
    }
}

bool storeTextLiteral(Interpreter& in, const Destination& d, char* text) {
    char* open = std::strchr(text, '"');
    char* close = std::strrchr(text, '"');
    if (!open || close == open) return raiseError(in, kErrBadArgument);
    if (d.variable.typeCode == kTypeString)
        return storeText(in, d, std::string_view(open + 1, static_cast<std::size_t>(close - open - 1)));
    if (d.variable.typeCode == kTypeChar) {
        storeValue<std::uint8_t>(d.at, static_cast<std::uint8_t>(open[1] == '"' ? 0 : open[1]));
        return true;
    }
    return raiseError(in, kErrCannotAssign);
}

// The value of a numeric source variable in the three forms the matrix converts from.
struct SourceNumber {
    bool isReal = false;
    double real = 0.0;
    std::int64_t integer = 0;  // CHAR, WORD, UINT zero-extended; INT sign-extended; INT64/UINT64 bits
};

SourceNumber readSource(const Place& source) {
    SourceNumber n;
    const std::uint8_t* data = source.address;
    switch (source->typeCode) {
        case kTypeChar:
            n.integer = loadValue<std::uint8_t>(data);
            break;
        case kTypeWord:
            n.integer = loadValue<std::uint16_t>(data);
            break;
        case kTypeUInt:
            n.integer = loadValue<std::uint32_t>(data);
            break;
        case kTypeInt:
        case kTypeSystem:
            n.integer = loadValue<std::int32_t>(data);
            break;
        case kTypeInt64:
        case kTypeUInt64:
            n.integer = loadValue<std::int64_t>(data);
            break;
        case kTypeFloat:
            n.isReal = true;
            n.real = loadValue<float>(data);
            break;
        case kTypeDouble:
            n.isReal = true;
            n.real = loadValue<double>(data);
            break;
        default:
            break;
    }
    if (n.isReal) n.integer = truncToInt64(n.real);
    if (!n.isReal) n.real = static_cast<double>(n.integer);
    return n;
}

bool oneOf(std::uint8_t t, std::initializer_list<std::uint8_t> types) {
    for (std::uint8_t x : types) {
        if (x == t) return true;
    }
    return false;
}

bool storeFromVariable(Interpreter& in, const Destination& d, const Place& source) {
    const Variable& t = d.variable;
    const Variable& s = *source.variable;
    const std::uint8_t* data = source.address;
    std::uint8_t* at = d.at;
    if (t.typeCode == s.typeCode) {
        switch (t.typeCode) {
            case kTypeString: {
                const std::string_view text = placeText(source);
                return storeText(in, d, text);
            }
            case kTypeUser: {
                Variable* to = loadValue<Variable*>(at);
                const Variable* from = loadValue<Variable*>(data);
                return copyInstance(in, to, from);
            }
            case kTypeChar:
            case kTypeWord:
            case kTypeInt:
            case kTypeUInt:
            case kTypeFloat:
            case kTypeMemory:
            case kTypeFile:
            case kTypeBFile:
            case kTypeDouble:
            case kTypeInt64:
            case kTypeUInt64:
            case kTypePointer:
                if (!data) return raiseError(in, kErrCannotAssign);
                std::memmove(at, data, typeInfo(t.typeCode).elementSize);
                return true;
            default:
                return raiseError(in, kErrCannotAssign);
        }
    }
    if (t.typeCode == kTypePointer) {
        // A pointer to the element the source names.
        storeValue<std::uintptr_t>(at, static_cast<std::uintptr_t>(referenceWord(in, source)));
        return true;
    }
    // A system variable (DECIMAL_PREC) is read as the INT its word holds.
    const SourceNumber n = readSource(source);
    const std::uint8_t from = s.typeCode == kTypeSystem ? std::uint8_t{kTypeInt} : s.typeCode;
    switch (t.typeCode) {
        case kTypeString:
            if (from != kTypeChar || !at) return raiseError(in, kErrCannotAssign);
            if (d.textCapacity > 1) *at = loadValue<std::uint8_t>(data);
            return true;
        case kTypeChar:
            if (from == kTypeString) {
                storeValue<std::uint8_t>(at, loadValue<std::uint8_t>(data));
                return true;
            }
            if (!oneOf(from, {kTypeInt, kTypeWord, kTypeUInt, kTypeFloat, kTypeDouble})) break;
            storeValue<std::uint8_t>(at, static_cast<std::uint8_t>(n.integer));
            return true;
        case kTypeInt:
        case kTypeUInt:
            if (!oneOf(from, {kTypeChar, kTypeWord, kTypeUInt, kTypeInt, kTypeFloat, kTypeDouble})) break;
            storeValue<std::int32_t>(at, lowInt32(n.integer));
            return true;
        case kTypeFloat:
            if (!oneOf(from, {kTypeChar, kTypeWord, kTypeUInt, kTypeInt, kTypeDouble})) break;
            storeValue<float>(at, toFloat(n.real));
            return true;
        case kTypeWord:
            if (!oneOf(from, {kTypeChar, kTypeInt, kTypeFloat, kTypeDouble})) break;
            storeValue<std::uint16_t>(at, static_cast<std::uint16_t>(n.integer));
            return true;
        case kTypeDouble:
            if (!oneOf(from,
                       {kTypeChar, kTypeWord, kTypeUInt, kTypeInt, kTypeInt64, kTypeUInt64, kTypeFloat}))
                break;
            storeValue<double>(at, n.real);
            return true;
        case kTypeInt64:
        case kTypeUInt64:
            if (!oneOf(from, {kTypeChar, kTypeWord, kTypeUInt, kTypeInt, kTypeFloat, kTypeDouble, kTypeInt64,
                              kTypeUInt64})) {
                break;
            }
            storeValue<std::int64_t>(at, n.integer);
            return true;
        default:
            break;
    }
    return raiseError(in, kErrCannotAssign);
}

bool storeFromExpression(Interpreter& in, const Destination& d, const char* text) {
    const double value = evaluateExpression(in, text);
    if (in.errorCode != 0) return false;
    std::uint8_t* at = d.at;
    switch (d.variable.typeCode) {
        case kTypeString: {
            if (!in.stringResult) return raiseError(in, kErrCannotAssign);
            const std::string_view result = placeText(placeOf(*in.systemString));
            return storeText(in, d, result);
        }
        case kTypeChar:
            storeValue<std::uint8_t>(at, static_cast<std::uint8_t>(truncToInt64(value)));
            return true;
        case kTypeInt:
        case kTypeUInt:
        case kTypeMemory:
        case kTypeWindow:
        case kTypeDialog:
            storeWord(d, static_cast<std::uint32_t>(truncToInt32(value)));
            return true;
        case kTypeFloat:
            storeValue<float>(at, toFloat(value));
            return true;
        case kTypeWord:
            storeValue<std::uint16_t>(at, static_cast<std::uint16_t>(truncToInt64(value)));
            return true;
        case kTypeDouble:
            storeValue<double>(at, value);
            return true;
        case kTypePointer:
            std::memcpy(at, in.systemPointer->storage, kWordSize);
            return true;
        case kTypeInt64:
        case kTypeUInt64:
            storeValue<std::int64_t>(at, truncToInt64(value));
            return true;
        default:
            return raiseError(in, kErrCannotAssign);
    }
}

// The type an undeclared target gets from the first value's kind; false when the kind gives none.
bool implicitType(const StatementRecord& record, const char* name, std::uint8_t& type) {
    const bool textName = std::strchr(name, '$') != nullptr;
    switch (record.argKind[1]) {
        case kArgNumber:
            type = std::strchr(record.args[1], '.') ? kTypeFloat : kTypeInt;
            return true;
        case kArgText:
            type = kTypeString;
            return true;
        case kArgName:
            type = textName ? kTypeString : kTypeInt;
            return true;
        case kArgExpression:
            type = textName ? kTypeString : kTypeFloat;
            return true;
        default:
            return false;
    }
}

}  // namespace

// target = value
bool stmtAssign(Interpreter& in, StatementRecord& record) {
    if (record.argc < 2) return raiseError(in, kErrBadArgument);
    char name[kArgumentCapacity];
    copyText(name, sizeof name, record.args[0]);
    Place target = resolveVariable(in, name, nullptr, false);
    if (!target) {
        const char* written = record.args[0];
        while (*written == ' ' || *written == '\t')
            ++written;
        std::uint8_t type = kTypeInt;
        if (!in.implicitDeclare || in.errorCode == kErrIndexRange || std::strchr(written, '[') ||
            std::strchr(written, '.') || !implicitType(record, written, type)) {
            return raiseError(in, kErrUnknownName);
        }
        in.errorCode = 0;
        copyText(name, sizeof name, written);
        Variable* created = createVariable(in, name, type, 1);
        if (!created || !in.hold(created)) return false;
        target = placeOf(*created);
        in.errorCode = 0;
    }
    Variable& variable = *target.variable;
    if (variable.readOnly) return raiseError(in, kErrConstant);
    const bool array = isArray(variable);
    if (record.argc >= 3 && !array) return raiseError(in, kErrBadArgument);

    const std::size_t step = elementStep(variable);
    std::uint8_t* const end = storageEnd(variable);
    for (int i = 0; i + 1 < record.argc; ++i) {
        std::uint8_t* at = target.address + static_cast<std::size_t>(i) * step;
        if (!target.address) return raiseError(in, kErrCannotAssign);
        if (array && end && at >= end) return raiseError(in, kErrTooManyValues);
        std::size_t capacity = 0;
        if (variable.typeCode == kTypeString) {
            capacity = i == 0 ? target.width : step;
            if (end && at < end && capacity > static_cast<std::size_t>(end - at))
                capacity = static_cast<std::size_t>(end - at);
        }
        const Destination d{variable, at, capacity, i == 0 && target.oneCharacter};
        char* value = record.args[i + 1];
        bool ok = false;
        switch (record.argKind[i + 1]) {
            case kArgNumber:
                ok = storeNumberLiteral(in, d, value);
                break;
            case kArgText:
                ok = storeTextLiteral(in, d, value);
                break;
            case kArgName: {
                char sourceName[kArgumentCapacity];
                copyText(sourceName, sizeof sourceName, value);
                const Place source = resolveVariable(in, sourceName, nullptr, true);
                if (!source) return raiseError(in, kErrUnknownName);
                ok = storeFromVariable(in, d, source);
                break;
            }
            case kArgExpression:
                ok = storeFromExpression(in, d, value);
                break;
            default:
                return raiseError(in, kErrBadArgument);
        }
        if (!ok) return false;
    }
    return in.errorCode == 0;
}

}  // namespace basalt
