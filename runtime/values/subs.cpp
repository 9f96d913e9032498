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

// Makes a local refer to storage that belongs to someone else, releasing what it owned.
void shareStorage(Variable& local, std::uint8_t* address) {
    if (local.count != 0 && !local.byReference)
        std::free(local.dimensioned && local.base ? local.base : local.data);
    local.data = address;
    local.byReference = true;
}

// The last record of the global chain, after the chain changed under a call.
void relinkTail(Interpreter& in) {
    Variable* v = &in.DECIMAL_PREC;
    while (v->next)
        v = v->next;
    in.variableTail = v;
}

// Binds one argument to one local; false with errorCode set.
bool bindArgument(Interpreter& in, const ArgValue& a, Variable& p) {
    if (a.variable && p.dimensioned) {
        if (a.valueType != p.typeCode || !a.variable->dimensioned) return raiseError(in, kErrWrongType);
        const Variable& source = *a.variable;
        shareStorage(p, source.data);
        p.base = source.base;
        std::memcpy(p.dims, source.dims, sizeof p.dims);
        p.width = source.width;
        p.stride = source.stride;
        p.extra = source.extra;
        p.count = source.count;
        return true;
    }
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
            if (p.count == 0 || p.byReference || !p.data) {
                auto* storage = static_cast<std::uint8_t*>(std::calloc(kStringCapacity, 1));
                if (!storage) return raiseError(in, kErrOutOfMemory);
                p.data = p.base = storage;
                p.count = kStringCapacity;
                p.width = kStringCapacity;
                p.stride = 1;
                p.dims[0] = kStringCapacity;
                p.dims[1] = p.dims[2] = 0;
                p.dimensioned = true;
                p.byReference = false;
            }
            boundedCopy(reinterpret_cast<char*>(p.data), a.text ? a.text : "", p.width - 1);
            return true;
        }
        case kTypeInt:
        case kTypeUInt:
            if (!is({kTypeChar, kTypeInt, kTypeWord, kTypeUInt, kTypeFloat, kTypeDouble})) break;
            storeValue<std::int32_t>(p.data, a.asInt);
            return true;
        case kTypeFloat:
            if (is({kTypeInt, kTypeWord, kTypeUInt})) {
                storeValue<float>(p.data, static_cast<float>(a.asInt));
            } else if (is({kTypeFloat, kTypeDouble})) {
                storeValue<float>(p.data, toFloat(a.asDouble));
            } else {
                break;
            }
            return true;
        case kTypeWord:
            if (!is({kTypeChar, kTypeInt, kTypeWord, kTypeUInt, kTypeFloat, kTypeDouble})) break;
            storeValue<std::uint16_t>(p.data, static_cast<std::uint16_t>(a.asInt));
            return true;
        case kTypeDouble:
            if (is({kTypeInt, kTypeWord, kTypeUInt})) {
                storeValue<double>(p.data, static_cast<double>(a.asInt));
            } else if (is({kTypeFloat, kTypeDouble})) {
                storeValue<double>(p.data, a.asDouble);
            } else if (is({kTypeInt64, kTypeUInt64})) {
                storeValue<double>(p.data, static_cast<double>(a.asInt64));
            } else {
                break;
            }
            return true;
        case kTypeInt64:
        case kTypeUInt64:
            if (is({kTypeChar, kTypeInt, kTypeWord, kTypeUInt})) {
                storeValue<std::int64_t>(p.data, a.asInt);
            } else if (is({kTypeFloat, kTypeDouble, kTypeInt64, kTypeUInt64})) {
                storeValue<std::int64_t>(p.data, a.asInt64);
            } else {
                break;
            }
            return true;
        case kTypeMemory:
        case kTypeFile:
        case kTypeBFile:
            if (t != p.typeCode || !a.variable) break;
            shareStorage(p, a.dataAddress);
            return true;
        case kTypeUser:
            if (t != kTypeUser || !a.variable) break;
            shareStorage(p, a.dataAddress);
            p.extra = a.variable->extra;
            return true;
        case kTypePointer:
            if (!a.variable) break;
            if (t == kTypePointer) {
                shareStorage(p, a.dataAddress);
                p.target = a.variable->target;
            } else {
                shareStorage(p, a.dataAddress);
                p.target = a.variable;
            }
            return true;
        default:
            return raiseError(in, kErrCannotBind);
    }
    return raiseError(in, kErrWrongType);
}

// The locals of one call: a head record and a copy of every parameter record. Released with the call.
class Locals {
  public:
    explicit Locals(Interpreter& in) : in_(in) {}
    ~Locals() {
        if (!head_) return;
        Variable* v = head_->next;
        while (v) {
            Variable* next = v->next;
            if (v->count != 0 && !v->byReference) std::free(v->dimensioned && v->base ? v->base : v->data);
            in_.noteReleased(v);
            delete v;
            v = next;
        }
        delete head_;
    }
    Locals(const Locals&) = delete;
    Locals& operator=(const Locals&) = delete;

    bool build(const Variable* parameters) {
        if (!parameters || !parameters->next) return true;
        head_ = new (std::nothrow) Variable;
        if (!head_) return raiseError(in_, kErrOutOfMemory);
        head_->isLocal = true;
        for (const Variable* p = parameters->next; p; p = p->next) {
            char name[kNameCapacity];
            copyText(name, sizeof name, p->name);
            const std::uint8_t error = in_.errorCode;
            Variable* copy = createVariable(in_, name, p->typeCode, p->count, head_);
            in_.errorCode = error;
            if (!copy) continue;
            copy->width = p->width;
            copy->stride = p->stride;
            copy->extra = p->extra;
            copy->byReference = p->byReference;
            copy->isLocal = p->isLocal;
            std::memcpy(copy->dims, p->dims, sizeof copy->dims);
            copy->dimensioned = p->dimensioned;
            if (copy->count != p->count) copy->count = p->count;
        }
        return true;
    }
    Variable* first() const { return head_ ? head_->next : nullptr; }
    // The call's chain ends at the last local; what follows (variables declared in the sub) is released
    // separately, so detach it here.
    Variable* detachDeclared() {
        Variable* last = head_;
        if (!last) return nullptr;
        while (last->next && last->next->isLocal)
            last = last->next;
        Variable* declared = last->next;
        last->next = nullptr;
        if (declared) declared->prev = nullptr;
        return declared;
    }

  private:
    Interpreter& in_;
    Variable* head_ = nullptr;
};

// The nested line loop of a call: runs the sub's lines until RETURN. True when RETURN ended it.
bool runSubLines(Interpreter& in, const Variable& label, StatementRecord& caller) {
    StatementRecordPtr record(newStatementRecord(in));
    if (!record) return raiseError(in, kErrOutOfMemory);
    in.currentLine = static_cast<std::uint32_t>(label.width) + 1;
    bool returned = false;
    while (in.currentLine < in.lineCount && in.takeLine()) {
        char* line = in.lines[in.currentLine];
        bool handled = true;
        if (line && *line) {
            if (parseLine(in, *record, line)) break;
            in.errorCode = 0;
            handled = dispatch(in, *record);
            if (handled && in.errorCode == 0 && record->slot == kSlotReturn) returned = true;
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
    Variable* label = resolveVariable(in, lookup, nullptr, false);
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
                label->data = storage;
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
        label->extra = kNoResult;
        // The declaration keeps the library loaded, so its static data lives from call to call.
        if (!platform::loadLibrary(label->libraryName)) return raiseError(in, kErrLibraryLoad);
        in.errorCode = 0;
        if (record.argc >= 3) {
            char typeName[kArgumentCapacity];
            copyText(typeName, sizeof typeName, skipBlanks(record.args[2]));
            trimRightWhite(typeName);
            const int code = findTypeCode(typeName);
            if (code < 0) return raiseError(in, kErrUnknownType);
            label->extra = code;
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
    if (label->isExternal) label->stride = parsed->argc;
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
    if (!locals.build(label->params)) return false;
    int argument = 1;
    for (Variable* p = locals.first(); p && p->isLocal; p = p->next, ++argument) {
        if (argument >= record.argc) break;
        ArgValue value;
        if (!getArgument(in, value, record, argument, kWantAny)) return false;
        if (!bindArgument(in, value, *p)) return false;
    }

    if (!in.scopeStack.pushBack(in.DECIMAL_PREC.next)) return raiseError(in, kErrOutOfMemory);
    Variable* saved = in.DECIMAL_PREC.next;
    in.DECIMAL_PREC.next = locals.first();
    if (locals.first()) locals.first()->prev = &in.DECIMAL_PREC;
    relinkTail(in);

    const bool returned = runSubLines(in, *label, record);

    // Back to the caller's chain: what the sub declared is released, then the locals themselves.
    in.scopeStack.popBack();
    Variable* linked = in.DECIMAL_PREC.next;
    in.DECIMAL_PREC.next = saved;
    if (saved) saved->prev = &in.DECIMAL_PREC;
    if (linked && linked != saved) {
        Variable* declared = linked == locals.first() ? locals.detachDeclared() : linked;
        if (declared) {
            declared->prev = nullptr;
            in.releaseVariables(declared, false);
        }
    }
    relinkTail(in);
    --in.currentLine;
    return returned;
}

}  // namespace basalt
