#include "values/subs.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "core/line_parser.h"
#include "core/line_table.h"
#include "platform/platform.h"
#include "values/arguments.h"
#include "values/conversions.h"
#include "values/declarations.h"
#include "values/name_index.h"
#include "values/text_helpers.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

constexpr int kSlotReturn = 45;
constexpr int kAliasCapacity = 32;  // 30 characters, the NUL, one spare
constexpr std::size_t kParameterTextLimit = 250;

void trimRightWhite(char* p) {
    std::size_t n = std::strlen(p);
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\t'))
        p[--n] = '\0';
}

// Types whose parameters refer to the caller's storage instead of owning a copy.
bool isByReferenceType(int code) {
    return code == kTypeString || code == kTypeFile || code == kTypeWindow || code == kTypeDialog ||
           code == kTypeBFile || code == kTypePointer;
}

// Makes a local refer to `count` elements that belong to someone else, releasing what it owned.
void shareStorage(Variable& local, std::uint8_t* address, std::uint32_t count) {
    if (local.count != 0 && !local.byReference) std::free(local.storage);
    local.storage = address;
    local.count = address ? count : 0;
    local.byReference = true;
}

// Gives a local storage of its own for `bytes` bytes (zero-filled), unless it has it already.
bool ownStorage(Interpreter& in, Variable& local, std::uint32_t elements, std::uint32_t bytes) {
    if (local.count != 0 && !local.byReference && local.storage) return true;
    auto* storage = static_cast<std::uint8_t*>(std::calloc(bytes < 8 ? 8 : bytes, 1));
    if (!storage) return raiseError(in, kErrOutOfMemory);
    local.storage = storage;
    local.count = elements;
    local.byReference = false;
    return true;
}

// The last record of the global chain, after the chain changed under a call.
void relinkTail(Interpreter& in) {
    in.variableTail = in.DECIMAL_PREC.next ? lastOfChain(in.DECIMAL_PREC.next) : &in.DECIMAL_PREC;
}

// Binds a variable argument to an array parameter, or to a STRING parameter: the parameter shares the
// caller's storage. An array parameter (a STRING one has a text stride other than 1) shares the whole
// array; a plain STRING parameter shares the one text the argument addresses (`Show(names[3])` writes
// names[3]).
bool bindShared(Interpreter& in, const ArgValue& a, Variable& p) {
    if (a.valueType != p.typeCode || !a.variable->dimensioned) return raiseError(in, kErrWrongType);
    const Variable& source = *a.variable;
    if (p.typeCode == kTypeString && p.textStride == 1) {
        shareStorage(p, a.place.address, a.place.width);
        p.dims[0] = static_cast<std::int32_t>(p.count);
        p.dims[1] = p.dims[2] = 0;
        return true;
    }
    shareStorage(p, source.storage, source.count);
    std::memcpy(p.dims, source.dims, sizeof p.dims);
    p.textStride = source.textStride;
    p.packing = source.packing;
    return true;
}

// Binds one argument to one local; false with errorCode set.
bool bindArgument(Interpreter& in, const ArgValue& a, Variable& p) {
    // A function's value (TIME$ given without parentheses) arrives in a result variable, which the sub's own
    // statements overwrite: it is passed as a value, like an expression.
    if (a.variable && p.dimensioned && !isResultVariable(in, a.variable)) return bindShared(in, a, p);
    const std::uint8_t t = a.valueType;
    auto is = [t](std::initializer_list<std::uint8_t> types) {
        for (std::uint8_t x : types) {
            if (x == t) return true;
        }
        return false;
    };
    switch (p.typeCode) {
        case kTypeString: {
            if (t != kTypeString) return raiseError(in, kErrWrongType);
            if (!ownStorage(in, p, kStringCapacity, kStringCapacity)) return false;
            p.textStride = 1;
            p.dims[0] = kStringCapacity;
            p.dims[1] = p.dims[2] = 0;
            p.dimensioned = true;
            boundedCopy(reinterpret_cast<char*>(p.storage), a.text ? a.text : "", kStringCapacity - 1);
            return true;
        }
        case kTypeInt:
        case kTypeUInt:
            if (!is({kTypeChar, kTypeInt, kTypeWord, kTypeUInt, kTypeFloat, kTypeDouble})) break;
            storeValue<std::int32_t>(p.storage, a.asInt);
            return true;
        case kTypeFloat:
            if (is({kTypeInt, kTypeWord, kTypeUInt})) {
                storeValue<float>(p.storage, static_cast<float>(a.asInt));
            } else if (is({kTypeFloat, kTypeDouble})) {
                storeValue<float>(p.storage, toFloat(a.asDouble));
            } else {
                break;
            }
            return true;
        case kTypeWord:
            if (!is({kTypeChar, kTypeInt, kTypeWord, kTypeUInt, kTypeFloat, kTypeDouble})) break;
            storeValue<std::uint16_t>(p.storage, static_cast<std::uint16_t>(a.asInt));
            return true;
        case kTypeDouble:
            if (is({kTypeInt, kTypeWord, kTypeUInt})) {
                storeValue<double>(p.storage, static_cast<double>(a.asInt));
            } else if (is({kTypeFloat, kTypeDouble})) {
                storeValue<double>(p.storage, a.asDouble);
            } else if (is({kTypeInt64, kTypeUInt64})) {
                storeValue<double>(p.storage, static_cast<double>(a.asInt64));
            } else {
                break;
            }
            return true;
        case kTypeInt64:
        case kTypeUInt64:
            if (is({kTypeChar, kTypeInt, kTypeWord, kTypeUInt})) {
                storeValue<std::int64_t>(p.storage, a.asInt);
            } else if (is({kTypeFloat, kTypeDouble, kTypeInt64, kTypeUInt64})) {
                storeValue<std::int64_t>(p.storage, a.asInt64);
            } else {
                break;
            }
            return true;
        case kTypeMemory:
        case kTypeFile:
        case kTypeBFile:
            if (t != p.typeCode || !a.variable) break;
            shareStorage(p, a.dataAddress, 1);
            return true;
        case kTypeUser:
            if (t != kTypeUser || !a.variable) break;
            shareStorage(p, a.dataAddress, 1);
            p.packing = a.variable->packing;
            return true;
        case kTypePointer:
            if (!a.variable) break;
            if (t == kTypePointer) {
                // The caller's pointer itself: the sub may move it.
                shareStorage(p, a.dataAddress, 1);
            } else {
                // A pointer of the sub's own to the element the argument names.
                if (!ownStorage(in, p, 1, kWordSize)) return false;
                storeValue<std::uintptr_t>(p.storage, static_cast<std::uintptr_t>(referenceWord(in, a.place)));
            }
            return true;
        default:
            return raiseError(in, kErrCannotBind);
    }
    return raiseError(in, kErrWrongType);
}

// The locals of one call: a head record and a copy of every parameter record. For the call the head record
// is linked in after DECIMAL_PREC, so the chain of the call (the parameters, then what the sub declares)
// always starts at a record that no statement can delete: deleting the first local, or a variable of an
// outer call through a pointer, never leaves a chain starting at a freed record. The chain after the head is
// released with the call. The chain has a name index of its own, which declarations inside the sub and
// lookups of its names use while the call is active.
class Locals {
  public:
    explicit Locals(Interpreter& in) : in_(in) {
        head_.isLocal = true;
        names_.startWith(head_);
    }
    ~Locals() { releaseChain(); }
    Locals(const Locals&) = delete;
    Locals& operator=(const Locals&) = delete;

    void build(const Variable* parameters) {
        for (const Variable* p = parameters ? parameters->next : nullptr; p; p = p->next) {
            char name[kNameCapacity];
            copyText(name, sizeof name, p->name);
            const std::uint8_t error = in_.errorCode;
            Variable* copy = createVariable(in_, name, p->typeCode, p->count, &head_);
            in_.errorCode = error;
            if (!copy) continue;
            copy->textStride = p->textStride;
            copy->packing = p->packing;
            copy->byReference = p->byReference;
            copy->isLocal = p->isLocal;
            std::memcpy(copy->dims, p->dims, sizeof copy->dims);
            copy->dimensioned = p->dimensioned;
        }
    }
    Variable* head() { return &head_; }
    Variable* first() const { return head_.next; }
    void releaseChain() {
        if (head_.next) in_.releaseVariables(head_.next, false);
    }

  private:
    Interpreter& in_;
    Variable head_;
    NameIndex names_;
};

// The nested line loop of a call: runs the sub's lines until RETURN. True when RETURN ended it.
bool runSubLines(Interpreter& in, const Variable& label, StatementRecord& caller) {
    StatementRecordPtr record(newStatementRecord(in));
    if (!record) return raiseError(in, kErrOutOfMemory);
    in.currentLine = static_cast<std::uint32_t>(label.lineIndex) + 1;
    bool returned = false;
    while (in.currentLine < in.lineCount && in.takeLine()) {
        char* line = in.lines[in.currentLine];
        bool handled = true;
        if (line && *line) {
            const std::size_t holds = in.holdMark();
            const bool failed = parseLine(in, *record, line);
            if (!failed) {
                in.errorCode = 0;
                handled = dispatch(in, *record);
                if (handled && in.errorCode == 0 && record->slot == kSlotReturn) returned = true;
            }
            in.releaseHolds(holds);
            if (failed) break;
        }
        ++in.currentLine;
        if (!handled || in.errorCode != 0 || returned) break;
    }
    caller.resultType = record->resultType;
    return returned && in.errorCode == 0;
}

}  // namespace

// DECLARE Name(a:INT, s:STRING)                 attaches parameters to the sub's label
// DECLARE "library", Name|:alias(a:INT), TYPE   declares a function of a shared library
bool stmtDeclareSub(Interpreter& in, StatementRecord& record) {
    if (record.argc == 0) return raiseError(in, kErrBadArgument);
    const bool external = record.argc >= 2;
    char library[kArgumentCapacity] = {};
    if (external) {
        ArgValue name;
        if (!getArgument(in, name, record, 0, kTypeString)) {
            in.errorCode = kErrWrongType;
            return false;
        }
        copyText(library, sizeof library, name.text ? name.text : "");
    }
    char header[kArgumentCapacity];
    copyText(header, sizeof header, record.args[external ? 1 : 0]);
    char* open = std::strchr(header, '(');
    char* close = std::strrchr(header, ')');
    if (!open || !close || close < open) return raiseError(in, kErrBadArgument);
    *open = '\0';
    *close = '\0';
    char* parameterText = open + 1;
    char* name = skipBlanks(header);
    char alias[kAliasCapacity] = {};
    if (char* bar = std::strchr(name, '|')) {
        *bar = '\0';
        if (bar[1] != '\0') std::snprintf(alias, sizeof alias, "%.30s", bar + 2);
    }
    trimRightWhite(name);

    char lookup[kArgumentCapacity];
    copyText(lookup, sizeof lookup, name);
    Variable* label = resolveVariable(in, lookup, nullptr, false).variable;
    if (!label) {
        if (!external) return raiseError(in, kErrUnknownName);
        in.errorCode = 0;
        Variable* globals = in.scopeStack.empty() ? nullptr : static_cast<Variable*>(in.scopeStack.front());
        copyText(lookup, sizeof lookup, name);
        label = createVariable(in, lookup, kTypeLabel, 0, globals);
        if (!label) return false;
        if (alias[0] != '\0') {
            auto* storage = static_cast<std::uint8_t*>(std::calloc(kAliasCapacity, 1));
            if (storage) {
                std::memcpy(storage, alias, kAliasCapacity);
                label->storage = storage;
                label->count = kAliasCapacity;
            }
        }
        label->isExternal = true;
        const char* file = library;
        if (*file == '!') {
            label->callerCleans = true;
            ++file;
        }
        std::snprintf(label->libraryName, sizeof label->libraryName, "%.79s", file);
        label->returnType = kNoResult;
        // The declaration keeps the library loaded, so its static data lives from call to call.
        if (!platform::loadLibrary(label->libraryName)) return raiseError(in, kErrLibraryLoad);
        in.errorCode = 0;
        if (record.argc >= 3) {
            char typeName[kArgumentCapacity];
            copyText(typeName, sizeof typeName, skipBlanks(record.args[2]));
            trimRightWhite(typeName);
            const int code = findTypeCode(typeName);
            if (code < 0) return raiseError(in, kErrUnknownType);
            label->returnType = code;
        }
    }
    if (label->typeCode != kTypeLabel) return true;
    if (label->params) return raiseError(in, kErrParamsTwice);

    auto* head = new (std::nothrow) Variable;
    if (!head) return raiseError(in, kErrOutOfMemory);
    head->isLocal = true;
    label->params = head;
    label->isLocal = true;

    // The parameter list reads like a declaration line.
    char line[kArgumentCapacity];
    std::snprintf(line, sizeof line, "\xFF\xE1\xE5 %.*s", static_cast<int>(kParameterTextLimit),
                  parameterText);
    StatementRecordPtr parsed(newStatementRecord(in));
    if (!parsed) return raiseError(in, kErrOutOfMemory);
    if (skipBlanks(parameterText)[0] == '\0') {
        parsed->argc = 0;
    } else if (parseLine(in, *parsed, line)) {
        return false;
    }
    if (label->isExternal) label->parameterCount = parsed->argc;
    for (int a = 0; a < parsed->argc; ++a) {
        char* argument = parsed->args[a];
        char* colon = std::strchr(argument, ':');
        if (!colon) return raiseError(in, kErrBadArgument);
        *colon = '\0';
        char* type = skipBlanks(colon + 1);
        char* end = type;
        while (*end && *end != ' ' && *end != '\t')
            ++end;
        *end = '\0';
        char* parameterName = skipBlanks(argument);
        trimRightWhite(parameterName);
        const int code = findTypeCode(type);
        const bool bracketed = std::strchr(parameterName, '[') != nullptr;
        Variable* p = nullptr;
        if (code >= 0) {
            const std::uint32_t count = (isByReferenceType(code) || bracketed) ? 0 : 1;
            p = createVariable(in, parameterName, static_cast<std::uint8_t>(code), count, head);
            if (p && count == 0) p->byReference = true;
            // A plain STRING parameter is one text (addressed by character); a bracketed one an array.
            if (p && code == kTypeString && !bracketed) p->textStride = 1;
        } else {
            p = createVariable(in, parameterName, kTypeUser, 0, head);
        }
        if (!p) return false;
        p->isLocal = true;
    }
    return true;
}

// CALL Name, a, b    (also GOSUB, and a bare "Name(a, b)" line or a call inside an expression)
bool stmtCallSub(Interpreter& in, StatementRecord& record) {
    if (record.argc == 0) return raiseError(in, kErrBadArgument);
    if (in.controlTop + 2 > static_cast<std::uint32_t>(kControlStackEntries))
        return raiseError(in, kErrStackFull);
    const std::uint32_t callingLine = in.currentLine;
    in.pushControl(static_cast<std::int32_t>(callingLine));
    in.pushControl(kFrameCall);

    const Variable* label = findLabel(in, record.args[0]);
    if (!label) return false;

    Locals locals(in);
    locals.build(label->params);
    int argument = 1;
    for (Variable* p = locals.first(); p && p->isLocal; p = p->next, ++argument) {
        if (argument >= record.argc) break;
        ArgValue value;
        if (!getArgument(in, value, record, argument, kWantAny)) return false;
        if (!bindArgument(in, value, *p)) return false;
    }

    if (!in.scopeStack.pushBack(in.DECIMAL_PREC.next)) return raiseError(in, kErrOutOfMemory);
    Variable* saved = in.DECIMAL_PREC.next;
    in.DECIMAL_PREC.next = locals.head();
    locals.head()->prev = &in.DECIMAL_PREC;
    relinkTail(in);
    ++in.callDepth;

    const bool returned = runSubLines(in, *label, record);

    // Back to the caller's chain: the locals and what the sub declared are released together.
    --in.callDepth;
    in.endCallLoops();
    in.scopeStack.popBack();
    in.DECIMAL_PREC.next = saved;
    if (saved) saved->prev = &in.DECIMAL_PREC;
    locals.head()->prev = nullptr;
    locals.releaseChain();
    relinkTail(in);
    --in.currentLine;
    return returned;
}

}  // namespace basalt
