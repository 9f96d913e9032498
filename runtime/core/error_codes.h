// Run-time error numbers. A handler that fails leaves one of these in Interpreter::errorCode; the error
// report shows the number only, so the meanings below are for readers of the code (and for the build tool,
// which explains them to the user).
#pragma once

#include <cstdint>

namespace basalt {

enum ErrorCode : std::uint8_t {
    kErrNone = 0,
    kErrBadArgument = 1,          // wrong form or count of arguments, unknown line, bad argument
    kErrOutOfMemory = 2,          // out of memory while creating a variable
    kErrIndexRange = 7,           // index, record number or record beyond the extent
    kErrDivisionByZero = 8,       // division by zero
    kErrAlreadyDeclared = 9,      // name already declared
    kErrUnknownName = 10,         // unknown name
    kErrCannotAssign = 11,        // value and target cannot be assigned or copied
    kErrLabelNotFound = 12,       // label or sub not found
    kErrEndOfInput = 13,          // end of standard input
    kErrWrongType = 14,           // wrong variable type, or not a declared external function
    kErrBadSwitch = 15,           // switch text other than "ON" or "OFF"
    kErrTooManyOperators = 16,    // too many operators in one group of an expression
    kErrIfWithoutEnd = 17,        // IF without ELSE or ENDIF
    kErrUnbalanced = 18,          // unbalanced parentheses in a statement line
    kErrNumberExpected = 19,      // number expected
    kErrIntegerExpected = 20,     // integer expected
    kErrSystemVariable = 21,      // system variable cannot be deleted
    kErrUnknownNamedValue = 24,   // unknown "@" name
    kErrTooManyPartials = 32,     // too many partial results in one expression
    kErrStackFull = 34,           // control stack full
    kErrReturnWithoutCall = 35,   // RETURN without a sub call
    kErrSelectWithoutEnd = 36,    // SELECT without END SELECT
    kErrCaseWithoutSelect = 37,   // CASE or DEFAULT without a SELECT frame
    kErrEndSelectWithout = 38,    // END SELECT without a SELECT frame
    kErrWhileWithoutWend = 39,    // WHILE without WEND
    kErrWendWithoutWhile = 40,    // WEND without a WHILE frame
    kErrElseWithoutEndif = 43,    // ELSE without ENDIF
    kErrIstringLength = 44,       // ISTRING declared without a length
    kErrZeroExtent = 45,          // array extent 0 (or negative)
    kErrBadPosition = 46,         // record number below 1, or negative position or length
    kErrTypeWithoutEnd = 47,      // TYPE without ENDTYPE, or TYPE inside TYPE
    kErrUntilWithoutDo = 49,      // UNTIL without a DO frame
    kErrDoWithoutUntil = 50,      // DO without UNTIL
    kErrParamsTwice = 51,         // sub parameters declared twice
    kErrFileNotOpen = 52,         // file not open
    kErrLibraryLoad = 53,         // library cannot be loaded
    kErrEntryPoint = 54,          // entry point not found in the library
    kErrUnknownType = 55,         // unknown type name
    kErrWrongArgCount = 56,       // wrong argument count or missing argument
    kErrArgKind = 57,             // argument kind not accepted by a declared external parameter
    kErrConstant = 58,            // assignment to a constant
    kErrCannotBind = 62,          // parameter type cannot be bound
    kErrTooManyValues = 65,       // too many values for an array
    // Not an error: END ran inside a sub called from an expression. It unwinds the statements that hold the
    // call like an error does, and the run loop turns it back into a normal end. Never reported.
    kErrStopRun = 255,
};

}  // namespace basalt
