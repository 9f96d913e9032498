#include "values/declarations.h"

#include <cstring>
#include <new>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "core/line_parser.h"
#include "core/line_table.h"
#include "values/arguments.h"
#include "values/results.h"
#include "values/text_helpers.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

constexpr int kSlotDeclare = 21;
constexpr const char* kIntToken = "\xFF\xE6\xEB";

// Splits "name:TYPE rest" at its colon: the name stays in the argument, the type name is returned (cut at
// its first blank), or null when there is no colon.
char* splitTypeName(char* argument) {
    char* colon = std::strchr(argument, ':');
    if (!colon) return nullptr;
    *colon = '\0';
    char* type = skipBlanks(colon + 1);
    char* end = type;
    while (*end && *end != ' ' && *end != '\t')
        ++end;
    *end = '\0';
    return type;
}

std::uint32_t elementCount(const Variable& v) {
    return v.count == 0 ? 0 : v.count;
}

}  // namespace

int findTypeCode(const char* name) {
    if (std::strncmp(name, kIntToken, 3) == 0 && name[3] == '\0') return kTypeInt;
    for (int code = 0; code < kTypeCodeCount; ++code) {
        if (sameName(kTypeTable[code].name, name)) return code;
    }
    return -1;
}

UserType* findUserType(Interpreter& in, const char* name) {
    char cut[kTypeNameCapacity];
    copyText(cut, sizeof cut, name);
    for (UserType* t = in.userTypes; t; t = t->next) {
        if (sameName(t->name, cut)) return t;
    }
    return nullptr;
}

bool buildInstances(Interpreter& in, Variable& record, UserType& type) {
    // A record cannot hold a record of its own type: it would have no end (and no size).
    if (type.building) return raiseError(in, kErrUnknownType);
    struct Building {
        UserType& type;
        explicit Building(UserType& t) : type(t) { type.building = true; }
        ~Building() { type.building = false; }
    } building(type);
    std::uint8_t* storage = record.storage;
    const std::uint32_t elements = elementCount(record);
    if (!in.variablesFit(elements)) return raiseError(in, kErrOutOfMemory);
    StatementRecordPtr line(newStatementRecord(in));
    if (!line) return raiseError(in, kErrOutOfMemory);
    for (std::uint32_t e = 0; storage && e < elements; ++e) {
        auto* head = new (std::nothrow) Variable;
        if (!head) return raiseError(in, kErrOutOfMemory);
        storeValue<Variable*>(storage + static_cast<std::size_t>(e) * kWordSize, head);
        for (std::int32_t m = type.firstMemberLine; m <= type.lastMemberLine; ++m) {
            if (m < 0 || static_cast<std::uint32_t>(m) >= in.lineCount)
                return raiseError(in, kErrBadArgument);
            char* text = in.lines[m];
            if (!text || *text == '\0' || parseLine(in, *line, text) || line->slot != kSlotDeclare ||
                line->argc == 0) {
                return raiseError(in, kErrBadArgument);
            }
            char typeName[kArgumentCapacity];
            {
                char last[kArgumentCapacity];
                copyText(last, sizeof last, line->args[line->argc - 1]);
                const char* found = splitTypeName(last);
                if (!found) return raiseError(in, kErrBadArgument);
                copyText(typeName, sizeof typeName, found);
            }
            const int code = findTypeCode(typeName);
            if (code >= 0) {
                for (int a = 0; a < line->argc; ++a) {
                    splitTypeName(line->args[a]);
                    if (!createVariable(in, skipBlanks(line->args[a]), static_cast<std::uint8_t>(code), 1,
                                        head)) {
                        return false;
                    }
                }
                continue;
            }
            // A member of another user type: the declaration runs with this element's chain standing in for
            // the user part of the global chain, so the nested records are appended to it.
            if (parseLine(in, *line, text)) return false;
            Variable* savedNext = in.DECIMAL_PREC.next;
            Variable* savedTail = in.variableTail;
            in.DECIMAL_PREC.next = head;
            in.variableTail = lastOfChain(head);
            const bool ok = stmtDeclare(in, *line) && in.errorCode == 0;
            in.DECIMAL_PREC.next = savedNext;
            in.variableTail = savedTail;
            if (!ok) return false;
        }
    }
    return true;
}

// DEF name [, name ...] : TYPE      (also DIM)
// Declares every name of the line with the type written after the colon of the last one. A failing name
// leaves its error set; the other names are still declared.
bool stmtDeclare(Interpreter& in, StatementRecord& record) {
    if (record.argc == 0) return raiseError(in, kErrBadArgument);
    char typeName[kArgumentCapacity] = {};
    for (int a = 0; a < record.argc; ++a) {
        char* type = splitTypeName(record.args[a]);
        if (a == record.argc - 1) {
            if (!type) return raiseError(in, kErrBadArgument);
            copyText(typeName, sizeof typeName, type);
        }
    }
    const int code = findTypeCode(typeName);
    if (code >= 0) {
        std::uint8_t firstError = 0;
        for (int a = 0; a < record.argc; ++a) {
            in.errorCode = 0;
            if (!createVariable(in, skipBlanks(record.args[a]), static_cast<std::uint8_t>(code), 1) &&
                firstError == 0) {
                firstError = in.errorCode;
            }
        }
        in.errorCode = firstError;
        return true;
    }
    UserType* type = findUserType(in, typeName);
    if (!type) return raiseError(in, kErrUnknownType);
    for (int a = 0; a < record.argc; ++a) {
        Variable* v = createVariable(in, skipBlanks(record.args[a]), kTypeUser, 1);
        if (!v) continue;
        v->packing = type->packing;
        if (!buildInstances(in, *v, *type)) return false;
    }
    return true;
}

// NEW(TYPE, count) -> POINTER
// Creates an anonymous variable ("temp", an array when count > 1) that no lookup finds; SYSTEM_POINTER0
// refers to it until DISPOSE deletes it (or the run ends).
bool stmtNew(Interpreter& in, StatementRecord& record) {
    if (record.argc != 2) return raiseError(in, kErrWrongArgCount);
    char typeName[kArgumentCapacity];
    {
        char* t = skipBlanks(record.args[0]);
        copyText(typeName, sizeof typeName, t);
        char* end = typeName;
        while (*end && *end != ' ' && *end != '\t')
            ++end;
        *end = '\0';
    }
    ArgValue count;
    if (!getArgument(in, count, record, 1, kWantNumeric)) return false;
    char declaration[32];
    if (count.asInt <= 1) {
        std::snprintf(declaration, sizeof declaration, "temp");
    } else {
        std::snprintf(declaration, sizeof declaration, "temp[%d]", count.asInt);
    }

    Variable head;
    Variable* created = nullptr;
    const int code = findTypeCode(typeName);
    if (code >= 0) {
        created = createVariable(in, declaration, static_cast<std::uint8_t>(code), 1, &head);
    } else if (UserType* type = findUserType(in, typeName)) {
        created = createVariable(in, declaration, kTypeUser, 1, &head);
        if (created) {
            created->packing = type->packing;
            if (!buildInstances(in, *created, *type)) {
                in.releaseVariables(created, false);
                return false;
            }
        }
    }
    if (!created) {
        // A failed creation may have left a record without storage behind.
        if (head.next) in.releaseVariables(head.next, false);
        if (in.errorCode != 0) return false;
        setPointerResult(in, record, 0);
        return true;
    }
    if (created->count == 0) {
        in.releaseVariables(created, false);
        setPointerResult(in, record, 0);
        return true;
    }
    // The variable leaves the private chain for the Interpreter's chain of anonymous variables.
    head.next = nullptr;
    created->prev = in.anonymousTail;
    in.anonymousTail->next = created;
    in.anonymousTail = created;
    setPointerResult(in, record, referenceWord(in, placeOf(*created)));
    return true;
}

}  // namespace basalt
