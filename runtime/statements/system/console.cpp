// The console window and the desktop. Each statement is a thin layer over one platform service: it checks
// its argument count (error 56), resolves its arguments, and hands the values on unchanged, so the numbers a
// script passes (colour attributes, virtual-key codes, sound flags, box styles) and the ones it gets back
// (button identifiers) are the desktop's own.
//
// Failures of the system are never run errors: a cursor position the console refuses leaves the cursor, a
// sound that cannot play is silent, and SHELLOPEN reports failure as its value.
#include "statements/system/console.h"

#include <cstdint>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "core/statement_record.h"
#include "platform/platform.h"
#include "values/arguments.h"
#include "values/results.h"
#include "values/type_codes.h"

namespace basalt {
namespace {

// The style of a message box without one: an OK button and the exclamation icon.
constexpr std::uint32_t kMessageBoxDefaultStyle = 48;

bool argumentCountIn(Interpreter& in, const StatementRecord& record, int low, int high) {
    return (record.argc >= low && record.argc <= high) || raiseError(in, kErrWrongArgCount);
}

// Resolves argument `index` as a number and returns its 32-bit integer form.
bool intArgument(Interpreter& in, StatementRecord& record, int index, std::int32_t& out) {
    ArgValue value;
    if (!getArgument(in, value, record, index, kWantNumeric)) return false;
    out = value.asInt;
    return true;
}

// True when an argument was left empty (COLOR , 1).
bool isEmptyArgument(const StatementRecord& record, int index) {
    const char* p = record.args[index];
    while (p && (*p == ' ' || *p == '\t'))
        ++p;
    return !p || *p == '\0';
}

}  // namespace

// CLS
bool stmtClearScreen(Interpreter& in, StatementRecord& record) {
    if (!argumentCountIn(in, record, 0, 0)) return false;
    platform::clearConsole();
    return true;
}

// LOCATE row, column
// Counted from 1; each coordinate is taken as a 16-bit number, so row 0 (or column 0) is refused by the
// console and the cursor stays.
bool stmtLocate(Interpreter& in, StatementRecord& record) {
    if (!argumentCountIn(in, record, 2, 2)) return false;
    std::int32_t row = 0;
    std::int32_t column = 0;
    if (!intArgument(in, record, 0, row) || !intArgument(in, record, 1, column)) return false;
    platform::setConsoleCursor(static_cast<std::int16_t>(static_cast<std::uint16_t>(column - 1)),
                               static_cast<std::int16_t>(static_cast<std::uint16_t>(row - 1)));
    return true;
}

// COLOR foreground [, background]
// A console attribute is background * 16 + foreground. The foreground is set on its own first; a background
// then sets both. Either may be left empty: an empty foreground counts as 0 and sets nothing by itself.
bool stmtColor(Interpreter& in, StatementRecord& record) {
    if (!argumentCountIn(in, record, 1, 2)) return false;
    std::int32_t foreground = 0;
    if (!isEmptyArgument(record, 0)) {
        if (!intArgument(in, record, 0, foreground)) return false;
        platform::setConsoleAttribute(static_cast<std::uint16_t>(foreground));
    }
    if (record.argc == 2 && !isEmptyArgument(record, 1)) {
        std::int32_t background = 0;
        if (!intArgument(in, record, 1, background)) return false;
        const auto attribute =
            static_cast<std::uint32_t>(background) << 4 | static_cast<std::uint32_t>(foreground);
        platform::setConsoleAttribute(static_cast<std::uint16_t>(attribute));
    }
    return true;
}

// KEYSTATE(virtual-key code) -> negative while the key is held down
bool stmtKeyState(Interpreter& in, StatementRecord& record) {
    if (!argumentCountIn(in, record, 1, 1)) return false;
    std::int32_t code = 0;
    if (!intArgument(in, record, 0, code)) return false;
    setIntResult(in, record, platform::keyState(code));
    return true;
}

// PLAYSOUND sound, flags
// The sound is a wave file's name (an empty name stops the sound playing) or a MEMORY block holding a wave
// image. A missing sound stays silent: no default sound is played instead.
bool stmtPlaySound(Interpreter& in, StatementRecord& record) {
    if (!argumentCountIn(in, record, 2, 2)) return false;
    ArgValue sound;
    if (!getArgument(in, sound, record, 0, kWantAny)) return false;
    if (sound.valueType != kTypeString && sound.valueType != kTypeMemory)
        return raiseError(in, kErrWrongType);
    const bool fromMemory = sound.valueType == kTypeMemory;
    // The name is copied and the block's word kept: resolving the flags may run statements.
    OwnedText name;
    if (!fromMemory && !name.assign(in, argumentText(sound))) return false;
    const std::uint64_t word = sound.handle;

    std::int32_t flags = 0;
    if (!intArgument(in, record, 1, flags)) return false;
    std::uint32_t playFlags = static_cast<std::uint32_t>(flags) | platform::kSoundNoDefault;
    if (fromMemory) {
        // Only a block this run holds is handed to the player; any other word plays nothing, which stops
        // the sound playing.
        const BlockTable::Block* block = in.memoryBlocks.find(word);
        platform::playSound(nullptr, block ? block->bytes : nullptr, block ? block->size : 0,
                            playFlags | platform::kSoundFromMemory);
    } else {
        playFlags |= platform::kSoundFromFile;
        platform::playSound(name.view().empty() ? nullptr : name.c_str(), nullptr, 0, playFlags);
    }
    return true;
}

// MESSAGEBOX(owner, message, caption [, style]) -> the button pressed
// The owner is resolved but never used: the box has no owner window.
bool stmtMessageBox(Interpreter& in, StatementRecord& record) {
    if (!argumentCountIn(in, record, 3, 4)) return false;
    ArgValue owner;
    if (!getArgument(in, owner, record, 0, kWantHandle)) return false;
    OwnedText message;
    OwnedText caption;
    if (!message.fetch(in, record, 1) || !caption.fetch(in, record, 2)) return false;
    std::int32_t style = kMessageBoxDefaultStyle;
    if (record.argc == 4 && !intArgument(in, record, 3, style)) return false;
    setIntResult(
        in, record,
        platform::showMessageBox(message.c_str(), caption.c_str(), static_cast<std::uint32_t>(style)));
    return true;
}

// SHELLOPEN(file [, parameters]) -> 1 when nothing could be opened, 0 when it was
// Note the sense: the value is a failure flag, not a truth value.
bool stmtShellOpen(Interpreter& in, StatementRecord& record) {
    if (!argumentCountIn(in, record, 1, 2)) return false;
    OwnedText file;
    OwnedText parameters;
    if (!file.fetch(in, record, 0)) return false;
    if (record.argc == 2 && !parameters.fetch(in, record, 1)) return false;
    const bool opened = platform::shellOpen(file.c_str(), record.argc == 2 ? parameters.c_str() : nullptr);
    setIntResult(in, record, opened ? 0 : 1);
    return true;
}

}  // namespace basalt
