// The run-time's only window on the operating system.
//
// Every service a statement needs from the system is one plain function here, shaped by what the statement
// needs rather than by any system's names. platform/posix/ implements it for Linux and platform/win32/ for
// Windows; the build compiles exactly one of the two. Nothing else in the run-time includes a system header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/resource_container.h"

namespace basalt::platform {

// Readies the process's standard streams before the run: the bytes a script prints reach standard output
// unchanged (no LF becomes CR LF), so output is the same on every build. Called once, first thing.
void prepareStandardStreams();

// The directory separator that ends the executable's directory ("/" or "\").
char pathSeparator();

// Full path of the running executable; empty when it cannot be learnt.
std::string executablePath();

// A copy of one of the executable's own resources; empty when there is none (or it cannot be read).
std::optional<std::vector<std::uint8_t>> loadOwnResource(const image::ResourceKey& type,
                                                         const image::ResourceKey& name);

// Styles of a message box, as the statements and the error report ask for them.
inline constexpr std::uint32_t kMessageBoxIconError = 0x10;

// Shows a message box and waits until it is closed; returns the button pressed (1 for OK). `style` is the
// desktop's own box style (buttons, icon), as scripts pass it. Without a desktop the box is written to
// standard error as the caption, then the text, each on its own line, and counts as closed with OK.
int showMessageBox(const char* text, const char* caption, std::uint32_t style);

// --- console and desktop ---------------------------------------------------------------------------------
//
// Console control acts on standard output only when it is a console (a terminal); when output goes to a
// file or a pipe these do nothing, so redirected output holds exactly what the script printed.

// Fills the whole console buffer with blanks in the current colours and puts the cursor in the top-left cell.
void clearConsole();

// Puts the cursor at column `x`, row `y`, both counted from 0. A negative coordinate is refused and the
// cursor stays where it is.
void setConsoleCursor(std::int16_t x, std::int16_t y);

// Sets the colours of the text written from now on by a console attribute: bits 0-3 the foreground, bits 4-7
// the background, each colour made of blue (1), green (2), red (4) and intensity (8).
void setConsoleAttribute(std::uint16_t attribute);

// The state of a key by its virtual-key code: negative while the key is held down, bit 0 set when it was
// pressed since the last query, 0 when it is up or its state cannot be learnt (a build without access to the
// keyboard, such as a terminal, reports 0 for every key).
std::int16_t keyState(std::int32_t virtualKey);

// Flags of sound playback, as scripts pass them (asynchronous 0x1, loop 0x8, ...). A player adds these to
// say where the sound comes from and that no default sound replaces a missing one.
inline constexpr std::uint32_t kSoundNoDefault = 0x0002;
inline constexpr std::uint32_t kSoundFromMemory = 0x0004;
inline constexpr std::uint32_t kSoundFromFile = 0x20000;

// Plays a wave sound named by a file (`flags` holding kSoundFromFile; a null name stops the sound that is
// playing) or held in memory (`flags` holding kSoundFromMemory; `size` bytes at `bytes`, null to stop).
// False when nothing plays; a build without a sound device plays nothing.
bool playSound(const char* file, const std::uint8_t* bytes, std::size_t size, std::uint32_t flags);

// Opens a document, a program or an address with whatever the desktop associates with it, without waiting
// for it; `parameters` (may be null) are handed to a program. False when nothing could be opened (no such
// file, no desktop to open it with).
bool shellOpen(const char* file, const char* parameters);

// Seconds since the epoch, from the calendar clock.
std::uint64_t calendarSeconds();

// Runs `body` on a thread whose stack holds `stackBytes`, and waits for it. Sub calls nest on the host stack,
// so the run gets a stack large enough for the deepest nesting the control stack allows. Falls back to the
// calling thread when no such thread can be made.
void runWithStack(std::size_t stackBytes, void (*body)(void*), void* context);

// A key pressed on the console, without waiting: the character (0 for keys without one), or the key's
// virtual-key code when `virtualKey` is set. 0 when no key is pending or standard input is not a terminal,
// in which case nothing is consumed. Pending keys after the first are discarded.
int pollKey(bool virtualKey);

// A calendar date and time of day: month 1 to 12, day 1 to 31, weekday 0 (Sunday) to 6, hour 0 to 23.
struct DateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int weekday = 4;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The current local date and time.
DateTime localDateTime();

// Writes `date` formatted by a date picture into `out` (`capacity` bytes, the NUL included). The picture
// language: d, dd (day without and with a leading zero), ddd, dddd (abbreviated and full weekday name), M,
// MM, MMM, MMMM (the same for the month), y (year of the century without a leading zero), yy (with it), yyyy
// (the full year), g, gg (the era), text in single quotes as it stands ('' gives one quote), every other
// character as it stands. Names are the system's (English where the system has no language of its own). A
// null picture gives the short date form. False, with `out` empty, when the result does not fit.
bool formatDatePicture(const char* picture, const DateTime& date, char* out, std::size_t capacity);

// Byte size of the file behind an open stream, output not yet written included; -1 when the stream has no
// size (a console, a pipe).
std::int64_t openFileSize(std::FILE* stream);

// --- files and directories ------------------------------------------------------------------------------

// Opens a file as a C stream with an fopen mode ("r", "w+", "a+", "rb", "rb+", "wb+"), shared with other
// processes for reading and writing. Null when the file cannot be opened or is a directory.
std::FILE* openSharedFile(const char* path, const char* mode);

// Moves a stream to a byte offset from the start of its file (64-bit offsets on every build); false, with the
// stream where it was, when it cannot be positioned there.
bool seekFile(std::FILE* stream, std::int64_t offset);

// The byte offset of a stream from the start of its file; -1 when it has none.
std::int64_t filePosition(std::FILE* stream);

// Copies a regular file with its permissions. With failIfExists an existing destination is left alone and
// the copy fails. A copy onto the source itself fails rather than emptying it. True on success.
bool copyFile(const char* source, const char* destination, bool failIfExists);

// Deletes a file (not a directory). True on success.
bool deleteFile(const char* path);

// Creates one directory (its parent must exist). True on success.
bool makeDirectory(const char* path);

// Removes an empty directory. True on success.
bool removeDirectory(const char* path);

// The names of the directory entries that match a pattern: a path whose last part may hold the wildcards "*"
// (any run of characters) and "?" (any one character), compared without regard to ASCII letter case; a
// pattern ending in ".*" also matches names without a dot, so "*.*" matches every name. The entries "." and
// ".." are listed when the directory has them and the pattern matches them. Names come in the system's order.
// False, with `names` empty, when the directory cannot be read, the pattern's full path needs more than 259
// characters, or nothing matches.
bool listDirectory(const char* pattern, std::vector<std::string>& names);

// Confines every file and directory a script names to `directory`, for harnesses that run untrusted
// programs: from then on a path must be relative with no ".." part, no drive and no backslash, and it is taken
// inside `directory`; any other path names nothing (the statement fails as for a file that cannot be
// opened). Each file written may grow to `maxFileBytes` at most; a write beyond fails like a full disk (on
// Linux; Windows has no such limit). An empty directory lifts the confinement and the limit.
void confineFiles(const std::string& directory, std::uint64_t maxFileBytes);

// --- libraries and foreign calls ------------------------------------------------------------------------
//
// A library named by a script is found as the name is written or, for a bare name, also as NAME.so and
// libNAME.so on Linux (NAME.dll on Windows). Loads made through loadLibrary are kept in a table of the
// platform, one per name, and stay loaded until releaseLibrary names them or releaseAllLibraries ends the
// run.

// An opaque handle of a loaded library.
using LibraryHandle = void*;

// True when the shared library of that name can be loaded (it is loaded and released again).
bool libraryExists(const char* name);

// The library loaded under that name, loading it on first use; it then stays loaded (one kept load per name).
// Null when it cannot be loaded.
LibraryHandle loadLibrary(const char* name);

// The address of the function a library exports under `entryName`; null when there is none.
void* findEntryPoint(LibraryHandle library, const char* entryName);

// Releases one load of a shared library that is loaded under that name (as a declaration names it): the load
// kept by loadLibrary when there is one, otherwise a load made elsewhere in the process. It is unloaded when
// no load remains. A library that is not loaded is left alone. True when one was released.
bool releaseLibrary(const char* name);

// Releases every load kept by loadLibrary (the end of a run).
void releaseAllLibraries();

// The C types a foreign function takes and returns. Integers narrower than a word are widened by the call as
// the system's calling convention requires.
enum class ForeignType : std::uint8_t {
    kVoid,     // return type only: no value
    kInt8,     // char
    kUInt16,   // unsigned short
    kInt32,    // int
    kUInt32,   // unsigned int
    kInt64,    // 64-bit integer (two words on a 32-bit system)
    kUInt64,   // unsigned 64-bit integer
    kFloat,    // float
    kDouble,   // double (two words on a 32-bit system)
    kPointer,  // any address
};

// One argument or result of a foreign call: `type` says which field holds the value. Integers of every width
// travel in `integer` (the low bits count), `kFloat` in `single`, `kDouble` in `real`, `kPointer` in
// `pointer`.
struct ForeignValue {
    ForeignType type = ForeignType::kVoid;
    std::int64_t integer = 0;
    float single = 0.0f;
    double real = 0.0;
    void* pointer = nullptr;
};

// Who removes the arguments from the stack after a call on a 32-bit system: the callee (the system's standard
// convention) or the caller (the C convention). 64-bit systems have one convention and ignore this.
enum class CallConvention : std::uint8_t { kCalleeCleans, kCallerCleans };

inline constexpr std::size_t kMaxForeignArguments = 30;

// Calls the function at `entry` with `count` arguments (first argument first) under `convention`, and
// returns its value in `result` (typed `returnType`; `kVoid` leaves it zero). False, without calling, when
// the call cannot be built (more than kMaxForeignArguments arguments, an argument typed kVoid).
bool callForeign(void* entry, CallConvention convention, const ForeignValue* arguments, std::size_t count,
                 ForeignType returnType, ForeignValue& result);

}  // namespace basalt::platform
