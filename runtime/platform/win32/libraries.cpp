// Windows implementation of library loading and foreign calls.
//
// The loads a script makes are kept in one table, a name and a module handle per row, so that a library stays
// mapped (and its static data alive) from its first use until the script releases it or the run ends.
//
// A call is made by a small thunk: it saves the stack pointer, pushes the argument words last to first,
// calls the entry point and puts the saved stack pointer back. Restoring the stack pointer from the saved
// copy is right for both conventions, whether the callee removed its arguments (stdcall) or not (cdecl).
// Integer results come back in EAX (and EDX for 64 bits), real results on top of the x87 stack.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace basalt::platform {
namespace {

// Opens a library by the name a declaration gives it: as written, or, for a bare name, also with ".dll".
HMODULE openLibraryByName(const char* name) {
    if (!name || !*name) return nullptr;
    if (HMODULE module = LoadLibraryA(name)) return module;
    const std::string plain(name);
    if (plain.find('.') == std::string::npos && plain.find('\\') == std::string::npos) {
        return LoadLibraryA((plain + ".dll").c_str());
    }
    return nullptr;
}

struct KeptLibrary {
    std::string name;
    HMODULE handle;
};

std::vector<KeptLibrary>& keptLibraries() {
    static std::vector<KeptLibrary> table;
    return table;
}

// Calls `entry` with `count` argument words; returns EDX:EAX, and the x87 top in `real` when `realResult`.
std::uint64_t callWords(void* entry, const std::uint32_t* words, std::uint32_t count, bool realResult,
                        double& real) {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    double top = 0.0;
// Saves ESP in EDI, pushes ECX words from ESI last to first, calls EBX and puts ESP back.
#define BASALT_PUSH_AND_CALL    \
    "movl %%esp, %%edi\n\t"     \
    "1:\n\t"                    \
    "testl %%ecx, %%ecx\n\t"    \
    "jz 2f\n\t"                 \
    "pushl -4(%%esi,%%ecx,4)\n\t" \
    "decl %%ecx\n\t"            \
    "jmp 1b\n\t"                \
    "2:\n\t"                    \
    "call *%%ebx\n\t"           \
    "movl %%edi, %%esp\n\t"
    if (realResult) {
        // A real result must be taken off the x87 stack; any other call leaves that stack empty.
        __asm__ volatile(BASALT_PUSH_AND_CALL "fstpl %[top]\n\t"
                         : "+c"(count), [top] "=m"(top), "=a"(low), "=d"(high)
                         : "S"(words), "b"(entry)
                         : "edi", "memory", "cc");
    } else {
        __asm__ volatile(BASALT_PUSH_AND_CALL
                         : "+c"(count), "=a"(low), "=d"(high)
                         : "S"(words), "b"(entry)
                         : "edi", "memory", "cc");
    }
#undef BASALT_PUSH_AND_CALL
    real = top;
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

}  // namespace

bool libraryExists(const char* name) {
    HMODULE module = openLibraryByName(name);
    if (!module) return false;
    FreeLibrary(module);
    return true;
}

LibraryHandle loadLibrary(const char* name) {
    if (!name || !*name) return nullptr;
    std::vector<KeptLibrary>& table = keptLibraries();
    for (const KeptLibrary& kept : table) {
        if (kept.name == name) return kept.handle;
    }
    HMODULE module = openLibraryByName(name);
    if (!module) return nullptr;
    try {
        table.push_back({name, module});
    } catch (...) {
        FreeLibrary(module);
        return nullptr;
    }
    return module;
}

void* findEntryPoint(LibraryHandle library, const char* entryName) {
    if (!library || !entryName || !*entryName) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), entryName));
}

bool releaseLibrary(const char* name) {
    if (!name || !*name) return false;
    std::vector<KeptLibrary>& table = keptLibraries();
    for (auto row = table.begin(); row != table.end(); ++row) {
        if (row->name == name) {
            FreeLibrary(row->handle);
            table.erase(row);
            return true;
        }
    }
    // GetModuleHandleA finds a loaded library without taking a load of its own.
    HMODULE module = GetModuleHandleA(name);
    return module && FreeLibrary(module) != 0;
}

void releaseAllLibraries() {
    std::vector<KeptLibrary>& table = keptLibraries();
    for (const KeptLibrary& kept : table)
        FreeLibrary(kept.handle);
    table.clear();
}

bool callForeign(void* entry, CallConvention, const ForeignValue* arguments, std::size_t count,
                 ForeignType returnType, ForeignValue& result) {
    result = ForeignValue{};
    if (!entry || count > kMaxForeignArguments || (count > 0 && !arguments)) return false;
    // Two words at most per argument (64-bit integers and doubles).
    std::uint32_t words[2 * kMaxForeignArguments];
    std::uint32_t used = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ForeignValue& a = arguments[i];
        switch (a.type) {
            case ForeignType::kVoid:
                return false;
            case ForeignType::kInt8:
            case ForeignType::kUInt16:
            case ForeignType::kInt32:
            case ForeignType::kUInt32:
                words[used++] = static_cast<std::uint32_t>(a.integer);
                break;
            case ForeignType::kInt64:
            case ForeignType::kUInt64: {
                const auto bits = static_cast<std::uint64_t>(a.integer);
                words[used++] = static_cast<std::uint32_t>(bits);
                words[used++] = static_cast<std::uint32_t>(bits >> 32);
                break;
            }
            case ForeignType::kFloat:
                std::memcpy(&words[used++], &a.single, 4);
                break;
            case ForeignType::kDouble: {
                std::uint32_t pair[2];
                std::memcpy(pair, &a.real, 8);
                words[used++] = pair[0];
                words[used++] = pair[1];
                break;
            }
            case ForeignType::kPointer:
                words[used++] = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(a.pointer));
                break;
        }
    }
    const bool realResult = returnType == ForeignType::kFloat || returnType == ForeignType::kDouble;
    double real = 0.0;
    const std::uint64_t value = callWords(entry, words, used, realResult, real);
    result.type = returnType;
    switch (returnType) {
        case ForeignType::kVoid:
            break;
        case ForeignType::kInt8:
            result.integer = static_cast<std::int8_t>(value);
            break;
        case ForeignType::kUInt16:
            result.integer = static_cast<std::uint16_t>(value);
            break;
        case ForeignType::kInt32:
            result.integer = static_cast<std::int32_t>(value);
            break;
        case ForeignType::kUInt32:
            result.integer = static_cast<std::uint32_t>(value);
            break;
        case ForeignType::kInt64:
        case ForeignType::kUInt64:
            result.integer = static_cast<std::int64_t>(value);
            break;
        case ForeignType::kFloat:
            result.single = static_cast<float>(real);
            break;
        case ForeignType::kDouble:
            result.real = real;
            break;
        case ForeignType::kPointer:
            result.pointer =
                reinterpret_cast<void*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(value)));
            break;
    }
    return true;
}

}  // namespace basalt::platform
