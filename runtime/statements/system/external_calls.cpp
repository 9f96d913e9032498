// External function calls: a declared library function called by name, as a statement or in an expression.
//
// The declaration left a LABEL_0 that names the library, the convention, the entry point (its alias or its
// own name), the declared parameters and the return type. A call finds the entry point in the library (kept
// loaded by the platform), turns each argument into a typed foreign value under its declared parameter,
// calls, copies record arguments back and leaves the result in the result variable of the return type.
//
// Numbers are converted to the declared parameter's type, so a 1.5 given to a DOUBLE parameter arrives as
// that double and an INT given to a FLOAT parameter as its single-precision value. Texts, memory blocks,
// pointers and arrays travel as addresses the callee may write through. A record travels as the address of a
// C structure laid out from its members under the record's packing; whatever the callee wrote into it is
// copied back into the members afterwards. The argument image is bounded the way a 32-bit call stack image
// is, 30 words, so both builds accept the same calls.
#include "statements/system/external_calls.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "core/statement_record.h"
#include "platform/platform.h"
#include "values/arguments.h"
#include "values/conversions.h"
#include "values/record_image.h"
#include "values/results.h"
#include "values/text_helpers.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

using platform::ForeignType;
using platform::ForeignValue;

constexpr int kImageWords = 30;     // 32-bit words of the argument image
constexpr int kAliasCapacity = 32;  // the entry-point alias the declaration stores
constexpr std::size_t kTextCopyMinimum = kStringCapacity;

// --- records ----------------------------------------------------------------------------------------------

// How one record member appears in the C structure.
struct PackedMember {
    std::size_t size;
    std::size_t alignment;
};

// The size and alignment of a member under `packing`; false for a member that cannot be packed (reals,
// nested records and the types without a value).
bool packedMember(const Variable& m, std::size_t packing, PackedMember& out) {
    if (m.dimensioned) {  // an array or a text: the address of its storage
        out = {kWordSize, std::min<std::size_t>(packing, kWordSize)};
        return true;
    }
    switch (m.typeCode) {
        case kTypeChar:
            out = {1, 1};
            return true;
        case kTypeWord:
            out = {2, std::min<std::size_t>(packing, 2)};
            return true;
        case kTypeInt:
        case kTypeUInt:
            out = {4, std::min<std::size_t>(packing, 4)};
            return true;
        case kTypeMemory:
        case kTypePointer:
            out = {kWordSize, std::min<std::size_t>(packing, kWordSize)};
            return true;
        case kTypeInt64:
        case kTypeUInt64:
            out = {8, std::min<std::size_t>(packing, 8)};
            return true;
        default:
            return false;
    }
}

// Calls visit(member, offset, size) for every member in declaration order with its offset in the structure;
// false at the first member that cannot be packed. Returns the structure's size in `end`.
template <typename Visit>
bool forEachPackedMember(const Variable* head, std::size_t packing, std::size_t& end, Visit&& visit) {
    std::size_t offset = 0;
    for (const Variable* m = head ? head->next : nullptr; m; m = m->next) {
        PackedMember layout{};
        if (!packedMember(*m, packing, layout)) return false;
        offset = (offset + layout.alignment - 1) / layout.alignment * layout.alignment;
        visit(*m, offset, layout.size);
        offset += layout.size;
    }
    end = offset;
    return true;
}

// A record argument packed as the callee sees it, and copied back into the record after the call.
class PackedRecord {
  public:
    // Lays out the record element `record` addresses; false with errorCode set.
    bool pack(Interpreter& in, const Place& record) {
        head_ = loadValue<Variable*>(record.address);
        packing_ = static_cast<std::size_t>(std::clamp(record->packing, 1, 8));
        std::size_t size = 0;
        if (!head_ ||
            !forEachPackedMember(head_, packing_, size, [](const Variable&, std::size_t, std::size_t) {}))
            return raiseError(in, kErrArgKind);
        // Zero-filled, with room for the tail padding a C structure of this size may have.
        bytes_.reset(new (std::nothrow) std::uint8_t[size + 8]());
        if (!bytes_) return raiseError(in, kErrOutOfMemory);
        forEachPackedMember(head_, packing_, size, [&](const Variable& m, std::size_t offset, std::size_t n) {
            if (m.dimensioned) {
                storeValue(bytes_.get() + offset, m.storage);
            } else if (m.storage) {
                std::memcpy(bytes_.get() + offset, m.storage, n);
            }
        });
        return true;
    }

    void* data() const { return bytes_.get(); }

    // Copies the members back. The address of a text or array member is not taken back: the callee wrote
    // into that storage in place, and a record never adopts storage it does not own.
    void writeBack() const {
        if (!bytes_) return;
        std::size_t size = 0;
        forEachPackedMember(head_, packing_, size,
                            [&](const Variable& member, std::size_t offset, std::size_t n) {
                                if (member.dimensioned || !member.storage) return;
                                std::memcpy(member.storage, bytes_.get() + offset, n);
                            });
    }

  private:
    const Variable* head_ = nullptr;
    std::size_t packing_ = 8;
    std::unique_ptr<std::uint8_t[]> bytes_;
};

// --- arguments --------------------------------------------------------------------------------------------

// The numbers a call passes by value: every numeric type but CHAR, which has no C counterpart here.
bool isNumberType(std::uint8_t type) {
    return isNumericType(type) && type != kTypeChar;
}

// The prepared call: one foreign value per argument, the records and text copies they point into.
struct CallImage {
    ForeignValue values[kMaxArguments];
    std::size_t count = 0;
    int words = 0;
    PackedRecord records[kMaxArguments];
    std::unique_ptr<char[]> texts[kMaxArguments];
};

ForeignValue pointerValue(const void* address) {
    ForeignValue v;
    v.type = ForeignType::kPointer;
    v.pointer = const_cast<void*>(address);
    return v;
}

ForeignValue integerValue(ForeignType type, std::int64_t value) {
    ForeignValue v;
    v.type = type;
    v.integer = value;
    return v;
}

// A number for a declared numeric or POINTER parameter; false with errorCode set.
bool numberArgument(Interpreter& in, const ArgValue& a, const Variable& p, ForeignValue& out) {
    if (p.typeCode == kTypePointer) {
        // The variable's own storage: the callee writes the value in place.
        if (!a.variable) return raiseError(in, kErrArgKind);
        out = pointerValue(a.dataAddress);
        return true;
    }
    if (!isNumberType(p.typeCode)) return raiseError(in, kErrArgKind);
    if (p.byReference) {  // a bracketed parameter: the array's storage
        if (!a.variable || !a.variable->dimensioned) return raiseError(in, kErrWrongType);
        out = pointerValue(a.variable->storage);
        return true;
    }
    switch (p.typeCode) {
        case kTypeInt:
            out = integerValue(ForeignType::kInt32, a.asInt);
            break;
        case kTypeUInt:
            out = integerValue(ForeignType::kUInt32, static_cast<std::uint32_t>(a.asInt));
            break;
        case kTypeWord:
            out = integerValue(ForeignType::kUInt16, static_cast<std::uint16_t>(a.asInt));
            break;
        case kTypeInt64:
            out = integerValue(ForeignType::kInt64, a.asInt64);
            break;
        case kTypeUInt64:
            out = integerValue(ForeignType::kUInt64, a.asInt64);
            break;
        case kTypeFloat:
            out.type = ForeignType::kFloat;
            out.single = a.valueType == kTypeFloat ? a.asFloat : toFloat(a.asDouble);
            break;
        default:  // DOUBLE
            out.type = ForeignType::kDouble;
            out.real = a.asDouble;
            break;
    }
    return true;
}

// The address of a text argument. A text that lies in SYSTEM_STRING0 (an expression's value) is copied
// first: the next argument or the result may overwrite it before the callee reads it.
bool textArgument(Interpreter& in, const ArgValue& a, CallImage& image, std::size_t index,
                  ForeignValue& out) {
    const char* text = a.text ? a.text : "";
    const Variable* result = in.systemString;
    const bool inResult = result && result->storage &&
                          text >= reinterpret_cast<const char*>(result->storage) &&
                          text < reinterpret_cast<const char*>(result->storage) + result->count;
    if (inResult) {
        const std::string_view value = argumentText(a);
        const std::size_t capacity = std::max(value.size() + 1, kTextCopyMinimum);
        image.texts[index].reset(new (std::nothrow) char[capacity]());
        if (!image.texts[index]) return raiseError(in, kErrOutOfMemory);
        std::memcpy(image.texts[index].get(), value.data(), value.size());
        text = image.texts[index].get();
    }
    out = pointerValue(text);
    return true;
}

// Turns argument `index` (from 1) into its foreign value under the declared parameter `p` (null when the
// declaration has none for it). False with errorCode set.
bool prepareArgument(Interpreter& in, StatementRecord& record, int index, const Variable* p,
                     CallImage& image) {
    ArgValue a;
    if (!getArgument(in, a, record, index, kWantAny)) return false;
    const std::size_t slot = image.count;
    ForeignValue& out = image.values[slot];
    switch (a.valueType) {
        case kTypeString:
            if (!p || p->typeCode != kTypeString) return raiseError(in, kErrArgKind);
            if (!textArgument(in, a, image, slot, out)) return false;
            break;
        case kTypeMemory:
            if (!p || p->typeCode != a.valueType) return raiseError(in, kErrArgKind);
            out = pointerValue(loadValue<void*>(a.dataAddress));
            break;
        case kTypePointer: {
            // A pointer to a script's variable passes that element's address; any other word (an address a
            // library returned) passes as it is.
            if (!p || p->typeCode != a.valueType) return raiseError(in, kErrArgKind);
            const Place target = referencedPlace(in, a.handle);
            out = pointerValue(target ? static_cast<void*>(target.address) : loadValue<void*>(a.dataAddress));
            break;
        }
        case kTypeUser:
            if (!a.variable) return raiseError(in, kErrArgKind);
            if (!image.records[slot].pack(in, a.place)) return false;
            out = pointerValue(image.records[slot].data());
            break;
        default:
            if (!isNumberType(a.valueType) || !p) return raiseError(in, kErrArgKind);
            if (!numberArgument(in, a, *p, out)) return false;
            break;
    }
    // Reals and 64-bit integers take two words of a 32-bit image, everything else one.
    const bool wide = out.type == ForeignType::kDouble || out.type == ForeignType::kInt64 ||
                      out.type == ForeignType::kUInt64;
    image.words += wide ? 2 : 1;
    if (image.words > kImageWords) return raiseError(in, kErrWrongArgCount);
    ++image.count;
    return true;
}

// --- results ----------------------------------------------------------------------------------------------

ForeignType returnTypeOf(std::int32_t code) {
    switch (code) {
        case kTypeString:
        case kTypePointer:
            return ForeignType::kPointer;
        case kTypeChar:
            return ForeignType::kInt8;
        case kTypeInt:
            return ForeignType::kInt32;
        case kTypeWord:
            return ForeignType::kUInt16;
        case kTypeUInt:
            return ForeignType::kUInt32;
        case kTypeFloat:
            return ForeignType::kFloat;
        case kTypeDouble:
            return ForeignType::kDouble;
        case kTypeInt64:
            return ForeignType::kInt64;
        case kTypeUInt64:
            return ForeignType::kUInt64;
        default:
            return ForeignType::kVoid;
    }
}

void storeResult(Interpreter& in, StatementRecord& record, std::int32_t code, const ForeignValue& r) {
    switch (code) {
        case kTypeString:
            if (r.pointer) {
                const auto* text = static_cast<const char*>(r.pointer);
                setTextResult(in, record, std::string_view(text, strnlen(text, kTextResultMaxLength)));
            } else {
                keepTextResult(record);
            }
            return;
        case kTypeChar:
        case kTypeInt:
        case kTypeWord:
            setIntResult(in, record, static_cast<std::int32_t>(r.integer));
            return;
        case kTypeUInt:
            setUIntResult(in, record, static_cast<std::uint32_t>(r.integer));
            return;
        case kTypeFloat:
            setFloatResult(in, record, r.single);
            return;
        case kTypeDouble:
            setDoubleResult(in, record, r.real);
            return;
        case kTypeInt64:
            setInt64Result(in, record, r.integer);
            return;
        case kTypeUInt64:
            setUInt64Result(in, record, static_cast<std::uint64_t>(r.integer));
            return;
        case kTypePointer:
            setPointerResult(in, record, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(r.pointer)));
            return;
        default:
            // No return type, or one that has no result variable: the call gives no value.
            record.resultType = kNoResult;
            return;
    }
}

}  // namespace

// Name(a, b, ...)        a function declared with DECLARE "library", Name(a:TYPE, ...), TYPE
// 1. The name must be a declared external function, and the count must match a declared parameter list.
// 2. The library (kept loaded since the declaration) must export the entry point: the alias or the name.
// 3. Every argument becomes a foreign value under its declared parameter; any refusal stops before the call.
// 4. The call; then the records are copied back and the result stored by the declared return type.
bool stmtCallExternal(Interpreter& in, StatementRecord& record) {
    if (record.argc == 0) return raiseError(in, kErrWrongArgCount);
    char name[kArgumentCapacity];
    copyText(name, record.args[0]);
    const Variable* function = resolveVariable(in, name, nullptr, true).variable;
    if (!function) return raiseError(in, kErrUnknownName);
    if (function->typeCode != kTypeLabel || !function->isExternal) return raiseError(in, kErrWrongType);
    if (function->parameterCount != 0 && function->parameterCount != record.argc - 1)
        return raiseError(in, kErrWrongArgCount);

    platform::LibraryHandle library = platform::loadLibrary(function->libraryName);
    if (!library) return raiseError(in, kErrLibraryLoad);
    char entryName[kAliasCapacity];
    const bool aliased = function->storage && function->count >= static_cast<std::uint32_t>(kAliasCapacity) &&
                         function->storage[0] != '\0';
    copyText(entryName, aliased ? reinterpret_cast<const char*>(function->storage) : function->name);
    void* entry = platform::findEntryPoint(library, entryName);
    if (!entry) return raiseError(in, kErrEntryPoint);

    CallImage image;
    const Variable* parameter = function->params ? function->params->next : nullptr;
    for (int a = 1; a < record.argc; ++a) {
        if (!prepareArgument(in, record, a, parameter, image)) return false;
        if (parameter) parameter = parameter->next;
    }
    if (in.errorCode != 0) return false;

    const ForeignType returnType = returnTypeOf(function->returnType);
    const auto convention = function->callerCleans ? platform::CallConvention::kCallerCleans
                                                   : platform::CallConvention::kCalleeCleans;
    ForeignValue result;
    if (!platform::callForeign(entry, convention, image.values, image.count, returnType, result))
        return raiseError(in, kErrArgKind);
    for (std::size_t i = 0; i < image.count; ++i)
        image.records[i].writeBack();
    storeResult(in, record, function->returnType, result);
    return true;
}

}  // namespace basalt
