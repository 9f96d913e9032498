// The release statements remove variables through the variable store's delete operation. A file variable
// that goes takes its open stream with it, as at the end of a run, so what was written is on disk at once.
//
// A pointer's target is a reference a script can outlive: the variable may have been deleted by name, or
// disposed through a copy of the pointer. A pointer's word names its target through the reference table,
// which forgets a variable when it goes, so DISPOSE through a stale pointer only clears the pointer.
#include "statements/core/release.h"

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "platform/platform.h"
#include "values/arguments.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

// Deletes one variable; its streams are closed first unless the store will refuse it.
bool deleteOne(Interpreter& in, Variable& v) {
    const bool ownsStreams = v.count != 0 && !v.byReference && !v.isLocal && !v.isStatic;
    if ((v.typeCode == kTypeFile || v.typeCode == kTypeBFile) && ownsStreams) in.closeVariableStreams(v);
    deleteVariable(in, nullptr, &v);
    return in.errorCode == 0;
}

}  // namespace

// DELETE name [, name ...]
// Deletes in order and stops at the first name that cannot be deleted; the names before it stay deleted.
bool stmtDeleteVariables(Interpreter& in, StatementRecord& record) {
    for (int i = 0; i < record.argc; ++i) {
        const Place v = resolveVariable(in, record.args[i], nullptr, true);
        if (!v) return raiseError(in, kErrUnknownName);
        if (!deleteOne(in, *v.variable)) return false;
    }
    return true;
}

// DISPOSE pointer
// Deletes the variable the pointer refers to and clears the pointer, whatever the deletion's outcome.
bool stmtFreePointer(Interpreter& in, StatementRecord& record) {
    if (record.argc != 1) return raiseError(in, kErrWrongArgCount);
    ArgValue pointer;
    if (!getArgument(in, pointer, record, 0, kTypePointer)) return false;
    const Place target = pointer.variable ? referencedPlace(in, pointer.handle) : Place{};
    // Cleared first: the target may be the pointer itself.
    storeValue<std::uintptr_t>(pointer.dataAddress, 0);
    if (!target) return true;
    return deleteOne(in, *target.variable);
}

// FREELIB name
// Releases one load of a library that is loaded under that name; any other name does nothing.
bool stmtFreeLibrary(Interpreter& in, StatementRecord& record) {
    if (record.argc != 1) return raiseError(in, kErrWrongArgCount);
    ArgValue name;
    if (!getArgument(in, name, record, 0, kTypeString)) return false;
    platform::releaseLibrary(name.text);
    return true;
}

}  // namespace basalt
