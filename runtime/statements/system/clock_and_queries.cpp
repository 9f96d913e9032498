// Date and time, the run-time's directory, switches and questions about variables: small statements that
// each leave one value (or set one thing on the Interpreter). Date and time come from the platform layer;
// DATE$ with a picture is formatted there as well, with the system's names.
#include "statements/system/clock_and_queries.h"

#include <cmath>
#include <cstring>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "core/statement_record.h"
#include "platform/platform.h"
#include "statements/system/text.h"
#include "values/arguments.h"
#include "values/results.h"
#include "values/variable_store.h"
#include "values/type_codes.h"

namespace basalt {
namespace {

constexpr std::size_t kDatePictureCapacity = 256;  // a formatted date: 255 characters and the NUL
constexpr std::size_t kAppDirMaxLength = 260;
constexpr double kSecondsPerDay = 86400.0;

bool sameTextIgnoringCase(std::string_view a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != b[i]) return false;
    }
    return true;
}

}  // namespace

int displayYear(int calendarYear) {
    const int since1900 = calendarYear - 1900;
    return since1900 >= 80 ? 1900 + since1900 : 2000 + since1900;
}

float secondsSinceMidnightUtc(std::uint64_t calendarSeconds) {
    return static_cast<float>(std::fmod(static_cast<double>(calendarSeconds), kSecondsPerDay));
}

// DATE$ [(picture)] -> text
// Without a picture the local date as MM-DD-YYYY; with one, the date formatted by the picture language
// (d, M, y, quoted text), at most 255 characters: a longer result gives an empty text.
bool stmtDate(Interpreter& in, StatementRecord& record) {
    if (record.argc > 1) return raiseError(in, kErrWrongArgCount);
    OwnedText picture;
    if (record.argc == 1 && !picture.fetch(in, record, 0)) return false;
    const platform::DateTime now = platform::localDateTime();
    if (record.argc == 0) {
        printTextResult(in, record, "%02d-%02d-%04d", now.month, now.day, displayYear(now.year));
        return true;
    }
    const TextResultStorage out = textResultStorage(in);
    if (!out.data) return true;
    platform::formatDatePicture(
        picture.present() ? picture.c_str() : nullptr, now, out.data,
        out.maxLength < kDatePictureCapacity ? out.maxLength + 1 : kDatePictureCapacity);
    commitTextResult(in, record, std::strlen(out.data));
    return true;
}

// TIME$ -> text: the local time as HH:MM:SS
bool stmtTime(Interpreter& in, StatementRecord& record) {
    if (record.argc != 0) return raiseError(in, kErrWrongArgCount);
    const platform::DateTime now = platform::localDateTime();
    printTextResult(in, record, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    return true;
}

// TIMER -> FLOAT: whole seconds since midnight UTC (not local midnight)
bool stmtTimer(Interpreter& in, StatementRecord& record) {
    if (record.argc != 0) return raiseError(in, kErrWrongArgCount);
    setFloatResult(in, record, secondsSinceMidnightUtc(platform::calendarSeconds()));
    return true;
}

// APPDIR$ -> text: the directory of the run-time executable, with its closing separator
bool stmtAppDir(Interpreter& in, StatementRecord& record) {
    if (record.argc != 0) return raiseError(in, kErrWrongArgCount);
    const std::string_view directory = in.exeDir.text() ? in.exeDir.text() : "";
    setTextResult(in, record, directory.substr(0, kAppDirMaxLength));
    return true;
}

// AUTODEFINE "ON" | "OFF"
// Whether an assignment to an undeclared name declares it; the switch text is compared ignoring case.
bool stmtSetImplicitDeclare(Interpreter& in, StatementRecord& record) {
    if (record.argc != 1) return raiseError(in, kErrWrongArgCount);
    ArgValue value;
    if (!getArgument(in, value, record, 0, kTypeString)) return false;
    const std::string_view text = argumentText(value);
    if (sameTextIgnoringCase(text, "ON")) {
        in.implicitDeclare = true;
    } else if (sameTextIgnoringCase(text, "OFF")) {
        in.implicitDeclare = false;
    } else {
        return raiseError(in, kErrBadSwitch);
    }
    return true;
}

// SETNAMED name, value
// Stores the value under the upper-cased name, replacing an earlier value of that name; expressions read
// it as @name.
bool stmtSetNamedValue(Interpreter& in, StatementRecord& record) {
    if (record.argc != 2) return raiseError(in, kErrWrongArgCount);
    OwnedText name;
    if (!name.fetch(in, record, 0)) return false;
    ArgValue value;
    if (!getArgument(in, value, record, 1, kWantNumeric)) return false;
    upperCaseAscii(name.data(), name.view().size());
    if (!in.namedValues.set(name.c_str(), value.asInt)) return raiseError(in, kErrOutOfMemory);
    return true;
}

// TYPEOF(pointer) -> INT: the type code of the variable the pointer refers to, -1 when none
bool stmtPointerTargetType(Interpreter& in, StatementRecord& record) {
    if (record.argc != 1) return raiseError(in, kErrWrongArgCount);
    ArgValue value;
    if (!getArgument(in, value, record, 0, kTypePointer)) return false;
    const Place target = value.variable ? referencedPlace(in, value.handle) : Place{};
    setIntResult(in, record, target ? target->typeCode : -1);
    return true;
}

// ISARRAY(variable) -> INT: 1 for an array or a STRING (through a pointer, for what it refers to), else 0
bool stmtIsArray(Interpreter& in, StatementRecord& record) {
    if (record.argc != 1) return raiseError(in, kErrWrongArgCount);
    ArgValue value;
    if (!getArgument(in, value, record, 0, kWantAny)) return false;
    const Variable* v = value.variable;
    if (v && v->typeCode == kTypePointer) {
        if (const Place target = referencedPlace(in, value.handle)) v = target.variable;
    }
    setIntResult(in, record, v && v->dimensioned ? 1 : 0);
    return true;
}

// RESERVED -> INT 0 (takes no arguments)
bool stmtReservedZero(Interpreter& in, StatementRecord& record) {
    if (record.argc != 0) return raiseError(in, kErrBadArgument);
    setIntResult(in, record, 0);
    return true;
}

}  // namespace basalt
