// Start-up: find the program image inside the running executable, unscramble it, run it once.
#pragma once

namespace basalt {

// The process's main flow. Reads no command line; always returns exit code 0.
int startUp();

}  // namespace basalt
