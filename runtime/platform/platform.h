// The run-time's only window on the operating system.
//
// Every service a statement needs from the system is one plain function here, shaped by what the statement
// needs rather than by any system's names. platform/posix/ implements it for Linux and platform/win32/ for
// Windows; the build compiles exactly one of the two. Nothing else in the run-time includes a system header.
#pragma once

#include <cstddef>
#include <cstdint>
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

// Shows a message box and waits until it is closed; returns the button pressed (1 for OK). Without a
// desktop the box is written to standard error as the caption, then the text, each on its own line.
int showMessageBox(const char* text, const char* caption, std::uint32_t style);

// Seconds since the epoch, from the calendar clock.
std::uint64_t calendarSeconds();

// Runs `body` on a thread whose stack holds `stackBytes`, and waits for it. Sub calls nest on the host stack,
// so the run gets a stack large enough for the deepest nesting the control stack allows. Falls back to the
// calling thread when no such thread can be made.
void runWithStack(std::size_t stackBytes, void (*body)(void*), void* context);

// True when the shared library of that name can be loaded (it is loaded and released again).
bool libraryExists(const char* name);

// A key pressed on the console, without waiting: the character (0 for keys without one), or the key's
// virtual-key code when `virtualKey` is set. 0 when no key is pending or standard input is not a terminal,
// in which case nothing is consumed. Pending keys after the first are discarded.
int pollKey(bool virtualKey);

}  // namespace basalt::platform
