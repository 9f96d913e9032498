// File management and directory listings. Failures of the file system are results, never run errors:
// COPYFILE, DELETEFILE, MKDIR and RMDIR give 1 on success and 0 on failure, FINDFIRST gives the handle 0.
//
// A listing is a DirectorySearch kept in the Interpreter's table of open searches; the script holds its
// handle, a small positive number, in an INT. FINDNEXT hands out one name per call and, after the last, the
// empty text for as long as it is asked. A handle that names no open listing (0, closed, or any other
// number) reaches nothing: FINDNEXT gives the empty text for it and FINDCLOSE ignores it.
#include "statements/system/file_system.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "platform/platform.h"
#include "values/arguments.h"
#include "values/text_helpers.h"
#include "values/results.h"
#include "values/type_codes.h"
#include "values/value_access.h"

namespace basalt {
namespace {

// Resolves argument `index` as a text and keeps a copy: resolving a later argument may reuse the text
// result that holds it.
bool textArgument(Interpreter& in, StatementRecord& record, int index, std::string& out) {
    ArgValue value;
    if (!getArgument(in, value, record, index, kTypeString)) return false;
    const std::string_view text = value.variable && value.variable->typeCode == kTypeString
                                      ? placeText(value.place)
                                      : std::string_view(value.text ? value.text : "");
    try {
        out.assign(text);
    } catch (...) {
        return raiseError(in, kErrOutOfMemory);
    }
    return true;
}

// DELETEFILE, MKDIR and RMDIR: one path, 1 or 0.
bool pathStatement(Interpreter& in, StatementRecord& record, bool (*operation)(const char*)) {
    if (record.argc != 1) return raiseError(in, kErrWrongArgCount);
    std::string path;
    if (!textArgument(in, record, 0, path)) return false;
    setIntResult(in, record, operation(path.c_str()) ? 1 : 0);
    return true;
}

// The handle argument of FINDNEXT and FINDCLOSE: an INT or UINT.
bool handleArgument(Interpreter& in, StatementRecord& record, std::int32_t& handle) {
    if (record.argc != 1) return raiseError(in, kErrWrongArgCount);
    ArgValue value;
    if (!getArgument(in, value, record, 0, kTypeInt)) return false;
    handle = value.asInt;
    return true;
}

}  // namespace

// COPYFILE(source, destination, keep) -> 1 or 0
// With keep not 0 an existing destination is left alone and the copy fails.
bool stmtCopyFile(Interpreter& in, StatementRecord& record) {
    if (record.argc != 3) return raiseError(in, kErrWrongArgCount);
    std::string source;
    std::string destination;
    if (!textArgument(in, record, 0, source) || !textArgument(in, record, 1, destination)) return false;
    ArgValue keep;
    if (!getArgument(in, keep, record, 2, kWantNumeric)) return false;
    setIntResult(in, record,
                 platform::copyFile(source.c_str(), destination.c_str(), keep.asInt != 0) ? 1 : 0);
    return true;
}

// DELETEFILE(path) -> 1 or 0
bool stmtDeleteFile(Interpreter& in, StatementRecord& record) {
    return pathStatement(in, record, platform::deleteFile);
}

// MKDIR(path) -> 1 or 0
bool stmtMakeDirectory(Interpreter& in, StatementRecord& record) {
    return pathStatement(in, record, platform::makeDirectory);
}

// RMDIR(path) -> 1 or 0
bool stmtRemoveDirectory(Interpreter& in, StatementRecord& record) {
    return pathStatement(in, record, platform::removeDirectory);
}

// FINDFIRST(pattern) -> handle, 0 when nothing matches
bool stmtFindFirst(Interpreter& in, StatementRecord& record) {
    if (record.argc != 1) return raiseError(in, kErrWrongArgCount);
    std::string pattern;
    if (!textArgument(in, record, 0, pattern)) return false;
    std::unique_ptr<DirectorySearch> search(new (std::nothrow) DirectorySearch);
    std::int32_t handle = 0;
    if (search && search->findFile(pattern.c_str())) handle = in.openSearches.add(std::move(search));
    setIntResult(in, record, handle);
    return true;
}

// FINDNEXT(handle) -> the next name, then the empty text
// Handle 0 changes nothing: SYSTEM_STRING0 keeps its text.
bool stmtFindNext(Interpreter& in, StatementRecord& record) {
    std::int32_t handle = 0;
    if (!handleArgument(in, record, handle)) return false;
    record.resultType = kTypeString;
    if (handle == 0) return true;
    DirectorySearch* search = in.openSearches.find(handle);
    const char* name = search ? search->findNextFile() : nullptr;
    Variable* result = in.systemString;
    if (result && result->storage && result->count > 0)
        boundedCopy(reinterpret_cast<char*>(result->storage), name ? name : "",
                    static_cast<int>(result->count - 1));
    return true;
}

// FINDCLOSE handle
bool stmtFindClose(Interpreter& in, StatementRecord& record) {
    std::int32_t handle = 0;
    if (!handleArgument(in, record, handle)) return false;
    if (handle != 0) in.openSearches.remove(handle);
    return true;
}

}  // namespace basalt
