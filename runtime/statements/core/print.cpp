// PRINT builds one statement's whole line in the Interpreter's output buffer and writes it with one call,
// so its output is never interleaved with other output. A PRINT that runs while another is building its line
// (a sub that prints, called in the outer PRINT's values) builds its own line in a buffer of its own, so
// neither disturbs the other. Numbers print by type: integers with one blank
// after them, non-integral reals with one blank before them and DECIMAL_PREC digits after the point.
#include "statements/core/print.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "core/error_codes.h"
#include "core/interpreter.h"
#include "values/arguments.h"
#include "values/conversions.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt {

void OutputBuilder::append(std::string_view text) {
    const std::size_t room = capacity_ - 1 - length_;
    const std::size_t n = text.size() < room ? text.size() : room;
    if (n > 0) std::memcpy(buffer_ + length_, text.data(), n);
    length_ += n;
    buffer_[length_] = '\0';
}

void OutputBuilder::appendFormatted(const char* format, ...) {
    // Formatted straight into the line, cut at its capacity like any other text.
    const std::size_t room = capacity_ - length_;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer_ + length_, room, format, args);
    va_end(args);
    if (n > 0) length_ += static_cast<std::size_t>(n) < room ? static_cast<std::size_t>(n) : room - 1;
    buffer_[length_] = '\0';
}

void OutputBuilder::appendValue(const ArgValue& value, int precision) {
    switch (value.valueType) {
        case kTypeString:
            if (value.variable && value.variable->typeCode == kTypeString) {
                append(placeText(value.place));
            } else if (value.text) {
                append(value.text);
            }
            break;
        case kTypeChar:
            // A NUL character contributes nothing.
            if (value.asChar != 0) append(std::string_view(reinterpret_cast<const char*>(&value.asChar), 1));
            break;
        case kTypeInt:
            appendFormatted("%d ", value.asInt);
            break;
        case kTypeWord:
            appendFormatted("%d", value.asInt);
            break;
        case kTypeUInt:
            appendFormatted("%u ", static_cast<std::uint32_t>(value.asInt));
            break;
        case kTypeInt64:
            appendFormatted("%lld ", static_cast<long long>(value.asInt64));
            break;
        case kTypeUInt64:
            appendFormatted("%llu ", static_cast<unsigned long long>(value.asInt64));
            break;
        case kTypeFloat:
        case kTypeDouble: {
            double integral = 0;
            const double fraction = std::modf(value.asDouble, &integral);
            if (std::isfinite(value.asDouble) && fraction == 0.0) {
                appendFormatted("%lld ", static_cast<long long>(truncToInt64(value.asDouble)));
            } else {
                appendFormatted(" %.*f", precision, value.asDouble);
            }
            break;
        }
        case kTypeMemory:
        case kTypeWindow:
        case kTypeDialog:
        case kTypeBFile:
        case kTypeUser:
        case kTypePointer:
            appendFormatted("%0*llX ", static_cast<int>(2 * kWordSize),
                            static_cast<unsigned long long>(value.handle));
            break;
        case kTypeArray:
        case kTypeFile:
            append("%");
            break;
        default:
            break;
    }
}

// PRINT [value [, value ...]] [,]
// Values are joined with nothing between them; a trailing comma keeps the line open.
bool stmtPrint(Interpreter& in, StatementRecord& record) {
    return printLine(in, record, nullptr);
}

bool printLine(Interpreter& in, StatementRecord& record, const Place* file) {
    if (!in.outputBuffer) return true;
    std::unique_ptr<char[]> nested;
    if (in.outputBusy) {
        nested.reset(new (std::nothrow) char[kOutputBufferSize]);
        if (!nested) return raiseError(in, kErrOutOfMemory);
    }
    struct Busy {
        bool& flag;
        bool was;
        ~Busy() { flag = was; }
    } busy{in.outputBusy, in.outputBusy};
    in.outputBusy = true;
    OutputBuilder out(nested ? nested.get() : in.outputBuffer.get(), kOutputBufferSize);
    for (int i = file ? 1 : 0; i < record.argc; ++i) {
        if (record.args[i][0] == '\0') continue;
        ArgValue value;
        if (!getArgument(in, value, record, i, kWantAny)) return false;
        out.appendValue(value, in.printedDecimals());
    }

    if (file) {
        out.append("\n");
        // The word is read after the values: one of them may have run a statement that closed the file.
        std::FILE* stream = in.openStreams.find(firstWord(*file));
        if (!stream) return raiseError(in, kErrFileNotOpen);
        in.openStreams.beforeWrite(stream);
        std::fwrite(out.text(), 1, out.length(), stream);
        return true;
    }
    if (record.argc == 0 || (record.resultType != 1 && record.args[record.argc - 1][0] != '\0'))
        out.append("\n");
    std::fwrite(out.text(), 1, out.length(), stdout);
    return true;
}

}  // namespace basalt
