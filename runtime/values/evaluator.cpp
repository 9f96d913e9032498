#include "values/evaluator.h"

#include <cstdlib>

#include "core/error_codes.h"
#include "core/interpreter.h"

namespace basalt {

// FIXME: only plain numbers are evaluated until the full evaluator lands.
double evaluateExpression(Interpreter& in, const char* text) {
    in.stringResult = false;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text) {
        in.errorCode = kErrBadArgument;
        return 0.0;
    }
    return value;
}

}  // namespace basalt
