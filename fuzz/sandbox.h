// What every fuzzing harness shares: an Interpreter that cannot reach the machine.
//
// Linking this file also gives a harness its LLVMFuzzerInitialize, which sends standard output to a sink
// that keeps nothing.
//
// The sandbox table is the run-time's command table with every statement that touches the system replaced:
// only the families that compute, declare, branch, print, work on files and directories and on memory
// blocks keep their handlers (an allow list, so a family added later stays out until someone decides it is
// harmless), and within them the statements that release or load libraries are replaced too. Printing
// stays, but standard output goes to a discarded sink. Files and directories a program names are confined
// to a private directory that is emptied before every input, each file may grow to kMaxFileBytes, and a
// memory block to kMaxBlockBytes. The error report is swallowed, the random seed is fixed, and a line budget
// ends programs that loop forever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/command_table.h"
#include "core/interpreter.h"

namespace basalt::fuzz {

// Lines one input may run, sub bodies included.
inline constexpr std::uint64_t kLineBudget = 10000;
// The largest file and the largest memory block one input may make.
inline constexpr std::uint64_t kMaxFileBytes = 1 << 20;
inline constexpr std::size_t kMaxBlockBytes = 1 << 20;
// Variables and record instances that may exist at once (a few hundred bytes each).
inline constexpr std::uint64_t kVariableBudget = 200000;

const CommandTable& sandboxCommandTable();

class SandboxInterpreter : public Interpreter {
  public:
    SandboxInterpreter() : Interpreter(sandboxCommandTable()) {
        lineBudget = kLineBudget;
        memoryBlocks.limitBlockSize(kMaxBlockBytes);
        variableBudget = kVariableBudget;
    }
    void reportError() override {}
};

// The bytes of a statement token.
std::string token(int slot);

// Initialises `in` and runs a small program that declares variables of several kinds (INT i, DOUBLE d,
// STRING s, INT array arr[10], record p of type Point with x and y) and a sub Twice(n) for expressions to
// call. `text` keeps the program text alive, since the line table points into it. False when that failed.
bool runPrelude(SandboxInterpreter& in, std::vector<char>& text);

// Hands `body` a NUL-terminated copy of one input, on a thread with a stack as large as the run-time's own
// (sub calls nest on the host stack), with the private file directory emptied first. Every harness's
// LLVMFuzzerTestOneInput is this call.
int runInput(const std::uint8_t* data, std::size_t size, void (*body)(std::vector<char>& text));

}  // namespace basalt::fuzz
