// Numeric functions. Every member takes exactly one numeric argument (a wrong count is error 1, not the
// usual count error) and computes from its double value into SYSTEM_DOUBLE0; the bitwise complement works
// on the 32-bit integer value and answers in SYSTEM_INT0. Arguments outside a function's domain are no
// errors: the result is the NaN or infinity the math library gives.
#include "statements/system/numeric.h"

#include <cmath>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "core/statement_record.h"
#include "values/arguments.h"
#include "values/conversions.h"
#include "values/results.h"

namespace basalt {
namespace {

// Resolves the single argument of a numeric function.
bool soleNumber(Interpreter& in, StatementRecord& record, ArgValue& value) {
    if (record.argc != 1) return raiseError(in, kErrBadArgument);
    return getArgument(in, value, record, 0, kWantNumeric);
}

template <double (*Compute)(double)>
bool applyToDouble(Interpreter& in, StatementRecord& record) {
    ArgValue value;
    if (!soleNumber(in, record, value)) return false;
    setDoubleResult(in, record, Compute(value.asDouble));
    return true;
}

double sineOf(double x) {
    return std::sin(x);
}
double cosineOf(double x) {
    return std::cos(x);
}
double tangentOf(double x) {
    return std::tan(x);
}
double arcSineOf(double x) {
    return std::asin(x);
}
double arcCosineOf(double x) {
    return std::acos(x);
}
double arcTangentOf(double x) {
    return std::atan(x);
}
double absoluteOf(double x) {
    return std::fabs(x);
}
double ceilingOf(double x) {
    return std::ceil(x);
}
double floorOf(double x) {
    return std::floor(x);
}
double squareRootOf(double x) {
    return std::sqrt(x);
}
double exponentialOf(double x) {
    return std::exp(x);
}
double hyperbolicSineOf(double x) {
    return std::sinh(x);
}
double hyperbolicCosineOf(double x) {
    return std::cosh(x);
}
double hyperbolicTangentOf(double x) {
    return std::tanh(x);
}
double logarithmOf(double x) {
    return std::log(x);
}
double decimalLogarithmOf(double x) {
    return std::log10(x);
}

// The low 32 bits of the truncation toward zero, so 2^32 + 5 gives 5.
double truncationOf(double x) {
    return static_cast<double>(truncToInt32(x));
}

// 1, -1 or 0; a NaN is neither above nor below zero.
double signOf(double x) {
    return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
}

}  // namespace

// SIN(x), COS(x), ... -> DOUBLE
bool stmtSin(Interpreter& in, StatementRecord& record) {
    return applyToDouble<sineOf>(in, record);
}
bool stmtCos(Interpreter& in, StatementRecord& record) {
    return applyToDouble<cosineOf>(in, record);
}
bool stmtTan(Interpreter& in, StatementRecord& record) {
    return applyToDouble<tangentOf>(in, record);
}
bool stmtAsin(Interpreter& in, StatementRecord& record) {
    return applyToDouble<arcSineOf>(in, record);
}
bool stmtAcos(Interpreter& in, StatementRecord& record) {
    return applyToDouble<arcCosineOf>(in, record);
}
bool stmtAtan(Interpreter& in, StatementRecord& record) {
    return applyToDouble<arcTangentOf>(in, record);
}
bool stmtAbs(Interpreter& in, StatementRecord& record) {
    return applyToDouble<absoluteOf>(in, record);
}
bool stmtCeil(Interpreter& in, StatementRecord& record) {
    return applyToDouble<ceilingOf>(in, record);
}
bool stmtFloor(Interpreter& in, StatementRecord& record) {
    return applyToDouble<floorOf>(in, record);
}
bool stmtSqrt(Interpreter& in, StatementRecord& record) {
    return applyToDouble<squareRootOf>(in, record);
}
bool stmtExp(Interpreter& in, StatementRecord& record) {
    return applyToDouble<exponentialOf>(in, record);
}
bool stmtTruncate(Interpreter& in, StatementRecord& record) {
    return applyToDouble<truncationOf>(in, record);
}
bool stmtSinh(Interpreter& in, StatementRecord& record) {
    return applyToDouble<hyperbolicSineOf>(in, record);
}
bool stmtCosh(Interpreter& in, StatementRecord& record) {
    return applyToDouble<hyperbolicCosineOf>(in, record);
}
bool stmtTanh(Interpreter& in, StatementRecord& record) {
    return applyToDouble<hyperbolicTangentOf>(in, record);
}
bool stmtLog(Interpreter& in, StatementRecord& record) {
    return applyToDouble<logarithmOf>(in, record);
}
bool stmtLog10(Interpreter& in, StatementRecord& record) {
    return applyToDouble<decimalLogarithmOf>(in, record);
}
bool stmtSign(Interpreter& in, StatementRecord& record) {
    return applyToDouble<signOf>(in, record);
}

// RND(x) -> DOUBLE from 0 up to but excluding x (from x up to 0 for a negative x)
// Draws from the run-time's own generator, so a seed gives the same sequence on every build.
bool stmtRandom(Interpreter& in, StatementRecord& record) {
    ArgValue value;
    if (!soleNumber(in, record, value)) return false;
    const double fraction = static_cast<double>(in.random.next()) / (RandomGenerator::kMax + 1.0);
    setDoubleResult(in, record, fraction * value.asDouble);
    return true;
}

// BITNOT(x) -> INT: the complement of the 32-bit integer value
bool stmtBitNot(Interpreter& in, StatementRecord& record) {
    ArgValue value;
    if (!soleNumber(in, record, value)) return false;
    setIntResult(in, record, ~value.asInt);
    return true;
}

}  // namespace basalt
