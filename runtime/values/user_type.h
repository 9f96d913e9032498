// UserType: a record type declared by TYPE ... ENDTYPE. Its member declarations are the lines between the
// two, kept as line indexes and executed each time a variable of the type is declared.
#pragma once

#include <cstdint>

namespace basalt {

inline constexpr int kTypeNameCapacity = 17;  // 16 characters and the NUL

struct UserType {
    char name[kTypeNameCapacity] = {};
    std::int32_t firstMemberLine = 0;
    std::int32_t lastMemberLine = 0;
    std::int32_t packing = 8;
    // Set while the members of a variable of this type are being declared: a member of this same type,
    // directly or through another type, would nest records without end.
    bool building = false;
    UserType* prev = nullptr;
    UserType* next = nullptr;
};

}  // namespace basalt
