// The runner behind `basalt run`: build into a cache when needed, run, and explain a run-time error.
//
// The executable lives in the user's cache directory ($XDG_CACHE_HOME/basalt, else ~/.cache/basalt),
// named after the source file and a hash of its absolute path. Beside it a stamp records what it was
// built from: the tool's version, a hash of the source bytes, and the size and modification time of the
// run-time and of the tool itself. The program is rebuilt when the stamp differs. Runs of the same file
// may overlap while it is edited: each decides, builds and starts under the entry's lock (program_cache.h),
// so each runs the program built from the bytes it read.
//
// The program runs as a child process with this process's standard input and output. Its standard error
// passes through a pipe: every byte is relayed at once, and the tail is kept, so that when the run ends
// with the run-time's error report the runner can add `FILE:LINE: error N: meaning` and the source line.
// The exit status is the program's. A program bound into the win32 run-time (a Windows executable, cached
// with the .exe ending) is started with `wine`.
#pragma once

#include <filesystem>
#include <ostream>

namespace basalt_tool {

struct RunRequest {
    std::filesystem::path source;
    std::filesystem::path runtime;  // the basalt-runtime to bind into
};

// Returns the exit status for the tool: the program's, or 1 when it could not be built or started.
int runSourceFile(const RunRequest& request, std::ostream& errors);

// The directory `basalt run` keeps its executables in.
std::filesystem::path cacheDirectory();

}  // namespace basalt_tool
