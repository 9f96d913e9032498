// Linux implementation of library loading and foreign calls: dlopen for libraries, libffi for the calls.
//
// The loads a script makes are kept in one table, a name and a dlopen handle per row, so that a library stays
// mapped (and its static data alive) from its first use until the script releases it or the run ends. libffi
// builds each call from the argument and return types the caller describes; on x86-64 both calling
// conventions are the system's one convention.
#include <dlfcn.h>
#include <ffi.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace basalt::platform {
namespace {

// Opens a library by the name a declaration gives it: as written, or, for a bare name, also with the ".so"
// suffix and the "lib" prefix. Null when no candidate opens with these flags.
void* openLibraryByName(const char* name, int flags) {
    if (!name || !*name) return nullptr;
    std::string candidates[3] = {name, {}, {}};
    const std::string plain(name);
    if (plain.find('/') == std::string::npos && plain.find(".so") == std::string::npos) {
        candidates[1] = plain + ".so";
        candidates[2] = "lib" + plain + ".so";
    }
    for (const std::string& candidate : candidates) {
        if (candidate.empty()) continue;
        if (void* handle = ::dlopen(candidate.c_str(), flags)) return handle;
    }
    return nullptr;
}

struct KeptLibrary {
    std::string name;
    void* handle;
};

std::vector<KeptLibrary>& keptLibraries() {
    static std::vector<KeptLibrary> table;
    return table;
}

ffi_type* ffiTypeOf(ForeignType type) {
    switch (type) {
        case ForeignType::kVoid:
            return &ffi_type_void;
        case ForeignType::kInt8:
            return &ffi_type_sint8;
        case ForeignType::kUInt16:
            return &ffi_type_uint16;
        case ForeignType::kInt32:
            return &ffi_type_sint32;
        case ForeignType::kUInt32:
            return &ffi_type_uint32;
        case ForeignType::kInt64:
            return &ffi_type_sint64;
        case ForeignType::kUInt64:
            return &ffi_type_uint64;
        case ForeignType::kFloat:
            return &ffi_type_float;
        case ForeignType::kDouble:
            return &ffi_type_double;
        case ForeignType::kPointer:
            return &ffi_type_pointer;
    }
    return nullptr;
}

// One argument in the exact C type libffi reads for it.
union ArgumentStorage {
    std::int8_t i8;
    std::uint16_t u16;
    std::int32_t i32;
    std::uint32_t u32;
    std::int64_t i64;
    std::uint64_t u64;
    float f;
    double d;
    void* p;
};

void* storeArgument(const ForeignValue& value, ArgumentStorage& storage) {
    const auto bits = static_cast<std::uint64_t>(value.integer);
    switch (value.type) {
        case ForeignType::kInt8:
            storage.i8 = static_cast<std::int8_t>(static_cast<std::uint8_t>(bits));
            return &storage.i8;
        case ForeignType::kUInt16:
            storage.u16 = static_cast<std::uint16_t>(bits);
            return &storage.u16;
        case ForeignType::kInt32:
            storage.i32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
            return &storage.i32;
        case ForeignType::kUInt32:
            storage.u32 = static_cast<std::uint32_t>(bits);
            return &storage.u32;
        case ForeignType::kInt64:
            storage.i64 = value.integer;
            return &storage.i64;
        case ForeignType::kUInt64:
            storage.u64 = bits;
            return &storage.u64;
        case ForeignType::kFloat:
            storage.f = value.single;
            return &storage.f;
        case ForeignType::kDouble:
            storage.d = value.real;
            return &storage.d;
        case ForeignType::kPointer:
            storage.p = value.pointer;
            return &storage.p;
        case ForeignType::kVoid:
            break;
    }
    return nullptr;
}

// Reads a value of `type` from libffi's return area, where integers narrower than a word arrive widened.
void readResult(const unsigned char* area, ForeignType type, ForeignValue& result) {
    result = ForeignValue{};
    result.type = type;
    ffi_arg word = 0;
    ffi_sarg signedWord = 0;
    std::memcpy(&word, area, sizeof word);
    std::memcpy(&signedWord, area, sizeof signedWord);
    switch (type) {
        case ForeignType::kInt8:
            result.integer = static_cast<std::int8_t>(static_cast<std::uint8_t>(word));
            break;
        case ForeignType::kUInt16:
            result.integer = static_cast<std::uint16_t>(word);
            break;
        case ForeignType::kInt32:
            result.integer = static_cast<std::int32_t>(static_cast<std::uint32_t>(signedWord));
            break;
        case ForeignType::kUInt32:
            result.integer = static_cast<std::uint32_t>(word);
            break;
        case ForeignType::kInt64:
        case ForeignType::kUInt64:
            std::memcpy(&result.integer, area, sizeof result.integer);
            break;
        case ForeignType::kFloat:
            std::memcpy(&result.single, area, sizeof result.single);
            break;
        case ForeignType::kDouble:
            std::memcpy(&result.real, area, sizeof result.real);
            break;
        case ForeignType::kPointer:
            std::memcpy(&result.pointer, area, sizeof result.pointer);
            break;
        case ForeignType::kVoid:
            break;
    }
}

}  // namespace

bool libraryExists(const char* name) {
    void* handle = openLibraryByName(name, RTLD_LAZY | RTLD_LOCAL);
    if (!handle) return false;
    ::dlclose(handle);
    return true;
}

LibraryHandle loadLibrary(const char* name) {
    if (!name) return nullptr;
    for (const KeptLibrary& kept : keptLibraries()) {
        if (kept.name == name) return kept.handle;
    }
    void* handle = openLibraryByName(name, RTLD_LAZY | RTLD_LOCAL);
    if (!handle) return nullptr;
    try {
        keptLibraries().push_back({name, handle});
    } catch (...) {
        ::dlclose(handle);
        return nullptr;
    }
    return handle;
}

void* findEntryPoint(LibraryHandle library, const char* entryName) {
    if (!library || !entryName || !*entryName) return nullptr;
    return ::dlsym(library, entryName);
}

bool releaseLibrary(const char* name) {
    if (!name) return false;
    std::vector<KeptLibrary>& table = keptLibraries();
    for (auto row = table.begin(); row != table.end(); ++row) {
        if (row->name == name) {
            ::dlclose(row->handle);
            table.erase(row);
            return true;
        }
    }
    // RTLD_NOLOAD finds a library only when it is loaded already, and takes a load of its own: give that
    // back, then release the one load the script asked for.
    void* handle = openLibraryByName(name, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) return false;
    ::dlclose(handle);
    ::dlclose(handle);
    return true;
}

void releaseAllLibraries() {
    std::vector<KeptLibrary>& table = keptLibraries();
    for (const KeptLibrary& kept : table)
        ::dlclose(kept.handle);
    table.clear();
}

bool callForeign(void* entry, CallConvention convention, const ForeignValue* arguments, std::size_t count,
                 ForeignType returnType, ForeignValue& result) {
    result = ForeignValue{};
    if (!entry || count > kMaxForeignArguments || (count > 0 && !arguments)) return false;
    ffi_type* types[kMaxForeignArguments];
    void* values[kMaxForeignArguments];
    ArgumentStorage storage[kMaxForeignArguments];
    for (std::size_t i = 0; i < count; ++i) {
        types[i] = ffiTypeOf(arguments[i].type);
        values[i] = storeArgument(arguments[i], storage[i]);
        if (!values[i]) return false;
    }
    ffi_abi abi = FFI_DEFAULT_ABI;
#if defined(__i386__)
    if (convention == CallConvention::kCalleeCleans) abi = FFI_STDCALL;
#else
    (void)convention;
#endif
    ffi_cif cif;
    if (ffi_prep_cif(&cif, abi, static_cast<unsigned>(count), ffiTypeOf(returnType), types) != FFI_OK)
        return false;
    // Large enough for any scalar result and for the widened word of a narrow one.
    alignas(16) unsigned char area[16] = {};
    void (*function)() = nullptr;
    static_assert(sizeof function == sizeof entry);
    std::memcpy(&function, &entry, sizeof function);
    ffi_call(&cif, function, area, count > 0 ? values : nullptr);
    readResult(area, returnType, result);
    return true;
}

}  // namespace basalt::platform
