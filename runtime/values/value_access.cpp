#include "values/value_access.h"

#include "values/type_codes.h"

namespace basalt {

std::string_view variableText(const Variable& v) {
    const auto* text = reinterpret_cast<const char*>(v.data);
    if (!text) return {};
    // Bounded by the end of the string's own storage; a record without storage of its own (a by-reference
    // parameter) by the width of the text it addresses.
    std::size_t limit = v.width > 0 ? static_cast<std::size_t>(v.width) : 0;
    if (v.count != 0 && v.base && v.data >= v.base && v.data < v.base + v.count) {
        limit = static_cast<std::size_t>(v.base + v.count - v.data);
    }
    std::size_t n = 0;
    while (n < limit && text[n] != '\0')
        ++n;
    return {text, n};
}

std::uint64_t firstWord(const Variable& v) {
    if (!v.data) return 0;
    // A system variable has no elements of its own; its storage is one 32-bit word (DECIMAL_PREC is the
    // print precision itself).
    const std::uint32_t size =
        v.typeCode == kTypeSystem ? sizeof(std::int32_t) : typeInfo(v.typeCode).elementSize;
    if (size == 8) return loadValue<std::uint64_t>(v.data);
    if (size == 4) return loadValue<std::uint32_t>(v.data);
    if (size == 2) return loadValue<std::uint16_t>(v.data);
    if (size == 1) return loadValue<std::uint8_t>(v.data);
    return 0;
}

double variableNumber(const Variable& v) {
    if (!v.data) return 0.0;
    switch (v.typeCode) {
        case kTypeChar:
            return static_cast<double>(loadValue<std::int8_t>(v.data));
        case kTypeInt:
            return static_cast<double>(loadValue<std::int32_t>(v.data));
        case kTypeFloat:
            return static_cast<double>(loadValue<float>(v.data));
        case kTypeWord:
            return static_cast<double>(loadValue<std::uint16_t>(v.data));
        case kTypeDouble:
            return loadValue<double>(v.data);
        case kTypeInt64:
        case kTypeUInt64:
            return static_cast<double>(loadValue<std::int64_t>(v.data));
        case kTypeUInt:
            return static_cast<double>(loadValue<std::uint32_t>(v.data));
        case kTypeSystem:
            return static_cast<double>(loadValue<std::int32_t>(v.data));
        default:
            return static_cast<double>(firstWord(v));
    }
}

bool isNumericType(std::uint8_t typeCode) {
    switch (typeCode) {
        case kTypeChar:
        case kTypeInt:
        case kTypeFloat:
        case kTypeWord:
        case kTypeDouble:
        case kTypeInt64:
        case kTypeUInt64:
        case kTypeUInt:
            return true;
        default:
            return false;
    }
}

}  // namespace basalt
