#include "values/variable_store.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "values/type_codes.h"

namespace basalt {
namespace {

char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Reads an extent written as an integer with automatic base (0x... hexadecimal, leading 0 octal).
bool parseIntegerExtent(const char* text, std::int64_t& value) {
    while (*text == ' ' || *text == '\t')
        ++text;
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text, &end, 0);
    return errno == 0;
}

// Reads up to three extents from "a, b, c]" into dims; returns the element multiplier or 0 with errorCode.
bool readExtents(Interpreter& in, char* text, std::int32_t dims[3], std::uint64_t& product) {
    char* close = std::strchr(text, ']');
    if (!close) {
        in.errorCode = kErrBadArgument;
        return false;
    }
    *close = '\0';
    product = 1;
    char* part = text;
    for (int d = 0; d < 3 && part; ++d) {
        char* comma = std::strchr(part, ',');
        if (comma) *comma = '\0';
        std::int64_t extent = 0;
        if (!parseIntegerExtent(part, extent)) extent = 0;
        if (comma) *comma = ',';
        if (extent <= 0 || extent > 0x7FFFFFFE) {
            *close = ']';
            in.errorCode = extent == 0 || extent < 0 ? kErrZeroExtent : kErrOutOfMemory;
            return false;
        }
        dims[d] = static_cast<std::int32_t>(extent);
        product *= static_cast<std::uint64_t>(extent);
        part = comma ? comma + 1 : nullptr;
    }
    *close = ']';
    return true;
}

}  // namespace

bool sameName(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (upperAscii(*a) != upperAscii(*b)) return false;
        if (*a == '\0') return true;
    }
}

Variable* createVariable(Interpreter& in, char* name, std::uint8_t typeCode, std::uint32_t elementCount,
                         Variable* chainHead) {
    char* bracket = std::strchr(name, '[');
    char* dimensionText = nullptr;
    if (bracket) {
        *bracket = '\0';
        dimensionText = bracket + 1;
    }
    if (std::strlen(name) > kMaxNameLength) name[kMaxNameLength] = '\0';
    if (typeCode == kTypeIString && !dimensionText) {
        in.errorCode = kErrIstringLength;
        return nullptr;
    }

    Variable* last = chainHead ? chainHead : &in.SYSTEM_STDIN0;
    for (Variable* v = last; v; v = v->next) {
        if (v->name[0] != '\0' && sameName(v->name, name)) {
            in.errorCode = kErrAlreadyDeclared;
            return nullptr;
        }
        last = v;
    }
    auto* var = new (std::nothrow) Variable;
    if (!var) {
        in.errorCode = kErrOutOfMemory;
        return nullptr;
    }
    var->prev = last;
    last->next = var;
    if (!chainHead) in.variableTail = var;

    std::strncpy(var->name, name, kMaxNameLength);
    var->typeCode = typeCode;
    if (typeCode == kTypeString) {
        var->width = var->stride = kStringCapacity;
        if (elementCount != 0) elementCount = kStringCapacity;
    }
    if (elementCount == 0) {
        var->dimensioned = dimensionText != nullptr || typeCode == kTypeString;
        return var;
    }

    std::uint64_t total = elementCount;
    if (dimensionText) {
        std::uint64_t product = 1;
        if (!readExtents(in, dimensionText, var->dims, product)) return nullptr;
        if (typeCode == kTypeIString) {
            // Room for the NUL; the text's characters are addressed one by one.
            var->dims[0] += 1;
            var->stride = 1;
            var->width = var->dims[0];
            product = product / static_cast<std::uint64_t>(var->dims[0] - 1) *
                      static_cast<std::uint64_t>(var->dims[0]);
            total = product;
        } else {
            total *= product;
        }
    }
    const std::uint32_t elementSize =
        typeInfo(typeCode == kTypeIString ? std::uint8_t{kTypeString} : typeCode).elementSize;
    const std::uint64_t bytes = total * (elementSize == 0 ? 1 : elementSize);
    if (total > 0xFFFFFFFFu || bytes > 0x7FFFFFFFu) {
        in.errorCode = kErrOutOfMemory;
        return nullptr;
    }
    auto* storage = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(bytes), 1));
    if (!storage) {
        in.errorCode = kErrOutOfMemory;
        return nullptr;
    }
    var->count = static_cast<std::uint32_t>(total);
    var->data = storage;
    if (dimensionText) {
        var->base = storage;
        var->dimensioned = true;
        if (typeCode == kTypeIString) var->typeCode = kTypeString;
    } else if (typeCode == kTypeString) {
        var->stride = 1;
        var->dims[0] = kStringCapacity;
        var->base = storage;
        var->dimensioned = true;
    }
    return var;
}

}  // namespace basalt
