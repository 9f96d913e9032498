/*
 * Reads and writes the element a Place addresses. Text reads stop at a NUL or at the place's
 * width, and text stores are cut to that width. Word and number reads choose how many bytes to
 * load from the variable's type code. Every load goes through loadValue.
 */
#include "values/value_access.h"

#include "values/type_codes.h"

namespace basalt {

std::string_view textWithin(const char* text, std::size_t size) {
    if (!text) return {};
    // With size 8 and the bytes "ab" followed by a NUL, the view has length 2. With no NUL in the
    // 8 bytes, it spans all 8.
    const auto* nul = static_cast<const char*>(std::memchr(text, '\0', size));
    return {text, nul ? static_cast<std::size_t>(nul - text) : size};
}

std::string_view placeText(const Place& place) {
    return textWithin(reinterpret_cast<const char*>(place.address), place.width);
}

std::uint64_t firstWord(const Place& place) {
    if (!place.address || !place.variable) return 0;
    // A system variable has no elements of its own; its storage is one 32-bit word (DECIMAL_PREC is the
    // print precision itself).
    const std::uint8_t type = place.variable->typeCode;
    const std::uint32_t size = type == kTypeSystem ? sizeof(std::int32_t) : typeInfo(type).elementSize;
    // Types whose table element size is 0, such as WINDOW or LABEL_0, fall through every test and
    // yield 0.
    if (size == 8) return loadValue<std::uint64_t>(place.address);
    if (size == 4) return loadValue<std::uint32_t>(place.address);
    if (size == 2) return loadValue<std::uint16_t>(place.address);
    if (size == 1) return loadValue<std::uint8_t>(place.address);
    return 0;
}

double placeNumber(const Place& place) {
    const std::uint8_t* at = place.address;
    if (!at || !place.variable) return 0.0;
    switch (place.variable->typeCode) {
        case kTypeChar:
            return static_cast<double>(loadValue<std::int8_t>(at));
        case kTypeInt:
            return static_cast<double>(loadValue<std::int32_t>(at));
        case kTypeFloat:
            return static_cast<double>(loadValue<float>(at));
        case kTypeWord:
            return static_cast<double>(loadValue<std::uint16_t>(at));
        case kTypeDouble:
            return loadValue<double>(at);
        case kTypeInt64:
        case kTypeUInt64:
            return static_cast<double>(loadValue<std::int64_t>(at));
        case kTypeUInt:
            return static_cast<double>(loadValue<std::uint32_t>(at));
        case kTypeSystem:
            return static_cast<double>(loadValue<std::int32_t>(at));
        // Reached by STRING, which reads its first byte, and by the handle-like types, which read
        // their pointer-sized word, both as unsigned numbers.
        default:
            return static_cast<double>(firstWord(place));
    }
}

bool storePlaceText(const Place& place, std::string_view text) {
    if (!place.address || place.width == 0) return false;
    if (place.oneCharacter) {
        if (place.width <= 1) return false;
        // An empty text leaves the character as it was and still reports success.
        if (!text.empty()) *place.address = static_cast<std::uint8_t>(text[0]);
        return true;
    }
    // One byte is kept for the NUL, so width 5 with "hello" stores "hell" and a NUL at offset 4.
    const std::size_t n = text.size() < place.width - 1 ? text.size() : place.width - 1;
    if (n > 0) std::memmove(place.address, text.data(), n);
    place.address[n] = 0;
    return true;
}

bool isNumericType(std::uint8_t typeCode) {
    // SYSTEM is not listed, so DECIMAL_PREC counts as non-numeric here even though placeNumber
    // reads it as a number.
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
