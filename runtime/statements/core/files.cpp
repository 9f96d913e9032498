// Files through two variable types. A FILE variable is a text stream: WRITE prints a line into it exactly as
// PRINT formats the console, READ takes a line into a text or scans a number in the notation PRINT wrote.
// A BFILE variable is a binary stream: READ, WRITE, GET and PUT move a variable's raw storage (a record
// member by member), GET and PUT at record number n, that is at byte (n - 1) times the record's size.
//
// A file variable's storage word names its stream: a serial number the Interpreter's table of open streams
// (core/open_handles.h) handed out when the file was opened, never handed out again in the run. The word is
// only ever used through that table: a copied word whose file was closed through another variable, or a
// number a script wrote into the word, names no open stream and reads as "not open", even once another file
// is open.
// Failures of the file system are statuses, not run errors: OPENFILE, READ, WRITE, GET and PUT leave one in
// fileStatus (constant 70) and in SYSTEM_INT0, and CLOSEFILE and SEEK to a position leave one in fileStatus.
// Writes are buffered: a write that did not reach the file may show only at a later write or at CLOSEFILE.
#include "statements/core/files.h"

#include <cstring>
#include <string>
#include <string_view>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "platform/platform.h"
#include "statements/core/print.h"
#include "statements/core/text_scan.h"
#include "values/arguments.h"
#include "values/conversions.h"
#include "values/record_image.h"
#include "values/results.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt {
namespace {

enum FileStatus : std::uint32_t {
    kStatusOk = 0,
    kStatusOpenReadFailed = 205,
    kStatusOpenWriteFailed = 206,
    kStatusWriteFailed = 206,  // also: bytes written did not reach the file
    kStatusOpenAppendFailed = 207,
    kStatusBadPosition = 208,  // SEEK: the file cannot be moved to that position
    kStatusReadNothing = 999,
};

// The first letter of OPENFILE's mode chooses the fopen mode by the variable's type.
struct OpenMode {
    char letter;
    const char* textMode;
    const char* binaryMode;
    FileStatus failure;
};
constexpr OpenMode kOpenModes[] = {
    {'A', "a+", "rb+", kStatusOpenAppendFailed},  // BFILE: read and write an existing file, not truncated
    {'R', "r", "rb", kStatusOpenReadFailed},
    {'W', "w+", "wb+", kStatusOpenWriteFailed},
};

bool isFileType(std::uint8_t type) {
    return type == kTypeFile || type == kTypeBFile;
}

void reportStatus(Interpreter& in, StatementRecord& record) {
    setIntResult(in, record, static_cast<std::int32_t>(in.fileStatus()));
}

// The handle word stored at a variable's element.
std::uint64_t wordAt(const std::uint8_t* at) {
    std::uintptr_t word = 0;
    if (at) std::memcpy(&word, at, sizeof word);
    return word;
}

void setWord(std::uint8_t* at, std::uintptr_t word) {
    storeValue<std::uintptr_t>(at, word);
}

// The stream a file variable's element holds, when it is one this run has open; null otherwise.
std::FILE* openStreamAt(Interpreter& in, const std::uint8_t* at) {
    return in.openStreams.find(wordAt(at));
}

// The place an argument names, for the statements that take names rather than values.
Place lookUp(Interpreter& in, StatementRecord& record, int index) {
    const Place place = resolveVariable(in, record.args[index], nullptr, false);
    if (!place) raiseError(in, kErrUnknownName);
    return place;
}

std::string_view textOf(const ArgValue& value) {
    if (value.variable && value.variable->typeCode == kTypeString) return placeText(value.place);
    return value.text ? std::string_view(value.text) : std::string_view();
}

// The bytes of a variable's binary record, for every type but USER_0: its raw storage, and for a MEMORY
// variable its block's recorded size, when its element holds a block this run allocated.
ByteSpan recordSpan(Interpreter& in, const Place& place) {
    const Variable& v = *place.variable;
    if (v.typeCode == kTypeMemory) {
        const BlockTable::Block* block = in.memoryBlocks.find(firstWord(place));
        if (!block) return {};
        return {block->bytes, block->size};
    }
    return valueStorage(v);
}

std::size_t recordSize(Interpreter& in, const Place& place) {
    if (place->typeCode == kTypeUser) return instanceSize(in, memberChain(place));
    return recordSpan(in, place).size;
}

// Reads a variable's record at the stream's position; the number of bytes read.
std::size_t readRecord(Interpreter& in, std::FILE* stream, const Place& place) {
    std::size_t got = 0;
    if (place->typeCode == kTypeUser) {
        const Variable* chain = memberChain(place);
        got = readInstance(in, stream, chain);
        terminateChainTexts(chain);
    } else {
        const ByteSpan span = recordSpan(in, place);
        got = span.size == 0 ? 0 : std::fread(span.bytes, 1, span.size, stream);
        if (place->typeCode == kTypeString) terminateTexts(*place.variable);
    }
    return got;
}

// Whether a write reached the stream: all its bytes were taken, and the stream's error indicator is clear.
// Bytes are buffered, so a failure often shows only when the buffer is written out, by this write or a later
// one; from then on the indicator stays set, and every later write to the stream reports the loss too.
bool reached(std::FILE* stream, bool complete) {
    return complete && !std::ferror(stream);
}

// Writes a variable's record at the stream's position; false when it did not reach the stream.
bool writeRecord(Interpreter& in, std::FILE* stream, const Place& place) {
    in.openStreams.beforeWrite(stream);
    if (place->typeCode == kTypeUser) return reached(stream, writeInstance(in, stream, memberChain(place)));
    const ByteSpan span = recordSpan(in, place);
    return reached(stream, span.size == 0 || std::fwrite(span.bytes, 1, span.size, stream) == span.size);
}

// One READ target from a text file. False on a run error.
bool readText(Interpreter& in, std::FILE* stream, const Place& target) {
    switch (target->typeCode) {
        case kTypeLabel:
        case kTypeUser:
            return raiseError(in, kErrWrongType);
        case kTypeString: {
            if (!readTextLine(stream, reinterpret_cast<char*>(target.address), target.width))
                in.fileStatus() = kStatusReadNothing;
            return true;
        }
        default: {
            const std::size_t capacity = typeInfo(target->typeCode).elementSize;
            // The end of the file before the value is a read of nothing too, so a loop on READ's status ends.
            if (scanValue(stream, target->typeCode, target.address, capacity) != ScanResult::kConverted)
                in.fileStatus() = kStatusReadNothing;
            return true;
        }
    }
}

// Moves a stream to a byte offset; false, with the stream where it was, when the file cannot be positioned
// there (a negative offset, one beyond what the file system allows, a stream that has no positions).
bool seekTo(Interpreter& in, std::FILE* stream, std::int64_t offset) {
    if (!platform::seekFile(stream, offset)) return false;
    in.openStreams.afterSeek(stream);
    return true;
}

// The BFILE of GET, PUT and SEEK's first argument, with the element that holds its stream.
bool binaryFileArgument(Interpreter& in, StatementRecord& record, std::uint8_t*& word) {
    ArgValue file;
    if (!getArgument(in, file, record, 0, kTypeBFile)) return false;
    word = file.dataAddress;
    return openStreamAt(in, word) != nullptr || raiseError(in, kErrFileNotOpen);
}

// The byte offset of record n (from 1) of `size` bytes; false when no file can reach that far.
bool recordOffset(std::int32_t n, std::size_t size, std::int64_t& offset) {
    const std::uint64_t index = static_cast<std::uint64_t>(n) - 1;
    if (size != 0 && index > static_cast<std::uint64_t>(INT64_MAX) / size) return false;
    offset = static_cast<std::int64_t>(index * size);
    return true;
}

// GET and PUT: BFILE, record number from 1, variable. A record the file cannot be positioned at (beyond what
// the file system allows) is neither read (status 999) nor written (status 206); a write that does not reach
// the file is status 206 as well.
bool transferRecord(Interpreter& in, StatementRecord& record, bool reading) {
    if (record.argc != 3) return raiseError(in, kErrBadArgument);
    std::uint8_t* word = nullptr;
    if (!binaryFileArgument(in, record, word)) return false;
    ArgValue number;
    if (!getArgument(in, number, record, 1, kWantNumeric)) return false;
    if (number.asInt < 1) return raiseError(in, kErrBadPosition);
    const Place v = lookUp(in, record, 2);
    if (!v) return false;
    in.fileStatus() = kStatusOk;

    // Resolving the other arguments may have run statements: the stream is looked up again.
    std::FILE* stream = openStreamAt(in, word);
    if (!stream) return raiseError(in, kErrFileNotOpen);
    std::int64_t offset = 0;
    if (!recordOffset(number.asInt, recordSize(in, v), offset) || !seekTo(in, stream, offset)) {
        in.fileStatus() = reading ? kStatusReadNothing : kStatusWriteFailed;
    } else if (reading) {
        in.openStreams.beforeRead(stream);
        if (readRecord(in, stream, v) == 0) in.fileStatus() = kStatusReadNothing;
    } else if (!writeRecord(in, stream, v)) {
        in.fileStatus() = kStatusWriteFailed;
    }
    reportStatus(in, record);
    return true;
}

}  // namespace

// OPENFILE file, name, mode -> status
// Mode "A", "R" or "W" (only the first letter counts, in either case). A stream the variable held before is
// not closed: other variables may hold it too, and the end of the run closes it.
bool stmtOpen(Interpreter& in, StatementRecord& record) {
    if (record.argc != 3) {
        reportStatus(in, record);
        return true;
    }
    ArgValue file;
    if (!getArgument(in, file, record, 0, kWantAny)) return false;
    if (!file.variable || !isFileType(file.valueType)) return raiseError(in, kErrWrongType);
    std::uint8_t* const word = file.dataAddress;
    const bool binary = file.valueType == kTypeBFile;

    // The name is copied: the mode, when it is an expression, reuses the text result.
    ArgValue name;
    if (!getArgument(in, name, record, 1, kTypeString)) return false;
    std::string path;
    try {
        path.assign(textOf(name));
    } catch (...) {
        return raiseError(in, kErrOutOfMemory);
    }
    ArgValue mode;
    if (!getArgument(in, mode, record, 2, kTypeString)) return false;
    const std::string_view modeText = textOf(mode);
    const char letter = modeText.empty() ? '\0' : static_cast<char>(modeText[0] & ~0x20);

    in.fileStatus() = kStatusOk;
    const OpenMode* chosen = nullptr;
    for (const OpenMode& m : kOpenModes) {
        if (m.letter == letter) chosen = &m;
    }
    if (!chosen) return raiseError(in, kErrBadArgument);

    std::FILE* stream =
        platform::openSharedFile(path.c_str(), binary ? chosen->binaryMode : chosen->textMode);
    const std::uintptr_t opened = stream ? in.openStreams.add(stream) : 0;
    setWord(word, opened);
    if (opened == 0) in.fileStatus() = chosen->failure;
    reportStatus(in, record);
    return true;
}

// CLOSEFILE file -> status in FILESTATUS
// A variable without an open stream is left without one. The standard streams are never closed:
// SYSTEM_STDOUT0 and SYSTEM_STDIN0 go back to them when they held a file of their own. Status 206 when bytes
// written to the file did not all reach it: the ones still buffered, or any that failed earlier.
bool stmtClose(Interpreter& in, StatementRecord& record) {
    if (record.argc != 1) return raiseError(in, kErrBadArgument);
    const Place v = lookUp(in, record, 0);
    if (!v) return false;
    if (!isFileType(v->typeCode)) return raiseError(in, kErrWrongType);
    const bool failed = in.openStreams.close(wordAt(v.address)) == StreamTable::CloseResult::kFailed;
    in.fileStatus() = failed ? kStatusWriteFailed : kStatusOk;
    const std::uintptr_t standard = v.variable == &in.SYSTEM_STDOUT0  ? StreamTable::kStdoutWord
                                    : v.variable == &in.SYSTEM_STDIN0 ? StreamTable::kStdinWord
                                                                      : 0;
    setWord(v.address, standard);
    return true;
}

// EOF(file) -> 16 once a read has met the end of the file, else 0
bool stmtEof(Interpreter& in, StatementRecord& record) {
    ArgValue file;
    if (!getArgument(in, file, record, 0, kWantAny)) return false;
    if (!isFileType(file.valueType)) return raiseError(in, kErrWrongType);
    std::FILE* stream = in.openStreams.find(file.handle);
    if (!stream) return raiseError(in, kErrFileNotOpen);
    setIntResult(in, record, std::feof(stream) ? 16 : 0);
    return true;
}

// READ file, variable [, variable ...] -> status
// Stops at the first target that reads nothing (status 999).
bool stmtRead(Interpreter& in, StatementRecord& record) {
    if (record.argc < 2) return raiseError(in, kErrBadArgument);
    const Place file = lookUp(in, record, 0);
    if (!file) return false;
    std::uint8_t* const word = file.address;
    const std::uint8_t fileType = file->typeCode;
    in.fileStatus() = kStatusOk;

    for (int i = 1; i < record.argc && in.fileStatus() == kStatusOk; ++i) {
        const Place target = lookUp(in, record, i);
        if (!target) return false;
        if (!isFileType(fileType)) return raiseError(in, kErrWrongType);
        std::FILE* stream = openStreamAt(in, word);
        if (!stream) return raiseError(in, kErrFileNotOpen);
        in.openStreams.beforeRead(stream);
        if (fileType == kTypeFile) {
            if (!readText(in, stream, target)) return false;
        } else if (readRecord(in, stream, target) == 0) {
            in.fileStatus() = kStatusReadNothing;
        }
    }
    reportStatus(in, record);
    return true;
}

// WRITE file [, value ...] -> status
// A FILE gets one line formatted like PRINT, always ended; a BFILE the records of the named variables, up to
// the first that does not reach the file (status 206).
bool stmtWrite(Interpreter& in, StatementRecord& record) {
    if (record.argc < 1) return raiseError(in, kErrBadArgument);
    const Place file = lookUp(in, record, 0);
    if (!file) return false;
    if (!isFileType(file->typeCode)) return raiseError(in, kErrWrongType);
    std::uint8_t* const word = file.address;
    if (!openStreamAt(in, word)) return raiseError(in, kErrFileNotOpen);
    in.fileStatus() = kStatusOk;

    if (file->typeCode == kTypeFile) {
        if (!printLine(in, record, &file)) return false;
        // A line the stream did not take whole leaves its error indicator set.
        std::FILE* stream = openStreamAt(in, word);
        if (stream && !reached(stream, true)) in.fileStatus() = kStatusWriteFailed;
    } else {
        for (int i = 1; i < record.argc && in.fileStatus() == kStatusOk; ++i) {
            const Place v = lookUp(in, record, i);
            if (!v) return false;
            std::FILE* stream = openStreamAt(in, word);
            if (!stream) return raiseError(in, kErrFileNotOpen);
            if (!writeRecord(in, stream, v)) in.fileStatus() = kStatusWriteFailed;
        }
    }
    reportStatus(in, record);
    return true;
}

// GET file, record, variable -> status
bool stmtGetRecord(Interpreter& in, StatementRecord& record) {
    return transferRecord(in, record, true);
}

// PUT file, record, variable -> status 0
bool stmtPutRecord(Interpreter& in, StatementRecord& record) {
    return transferRecord(in, record, false);
}

// SEEK(file) -> byte position; SEEK file, position -> status in FILESTATUS
// A position past the largest INT reads as the largest INT. A position the file cannot be moved to (negative,
// or beyond what the file system allows) leaves the file where it was, with status 208.
bool stmtFilePosition(Interpreter& in, StatementRecord& record) {
    if (record.argc < 1 || record.argc > 2) return raiseError(in, kErrBadArgument);
    std::uint8_t* word = nullptr;
    if (!binaryFileArgument(in, record, word)) return false;
    if (record.argc == 1) {
        setIntResult(in, record, saturateOffset(platform::filePosition(openStreamAt(in, word))));
        return true;
    }
    ArgValue position;
    if (!getArgument(in, position, record, 1, kWantNumeric)) return false;
    std::FILE* stream = openStreamAt(in, word);
    if (!stream) return raiseError(in, kErrFileNotOpen);
    in.fileStatus() = seekTo(in, stream, position.asInt64) ? kStatusOk : kStatusBadPosition;
    return true;
}

}  // namespace basalt
