// A fixture for calling statement handlers directly: it fills the Interpreter's run record with argument
// texts and kinds as the line parser would, calls the handler, and reads the result variables back.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/command_table.h"
#include "core/interpreter.h"
#include "core/statement_record.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt::testing {

// One argument as the parser leaves it: its text and its kind.
struct Arg {
    std::string text;
    int kind;
};
inline Arg num(const std::string& text) {
    return {text, kArgNumber};
}
inline Arg str(const std::string& text) {
    return {"\"" + text + "\"", kArgText};
}
inline Arg name(const std::string& text) {
    return {text, kArgName};
}
inline Arg expr(const std::string& text) {
    return {text, kArgExpression};
}

class StatementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(in.initialise());
        in.initialised = true;
    }

    // Runs `handler` on a fresh record holding `args`; errorCode is cleared first.
    bool call(Handler handler, const std::vector<Arg>& args) {
        StatementRecord& r = *in.runRecord;
        r.argc = 0;
        r.resultType = kNoResult;
        r.toFile = 0;
        for (const Arg& a : args) {
            std::snprintf(r.args[r.argc], kArgumentCapacity, "%s", a.text.c_str());
            r.argKind[r.argc] = a.kind;
            ++r.argc;
        }
        in.errorCode = 0;
        return handler(in, r);
    }

    int resultType() const { return in.runRecord->resultType; }
    std::string text() const { return reinterpret_cast<const char*>(in.systemString->storage); }
    std::int32_t intResult() const { return loadValue<std::int32_t>(in.systemInt->storage); }
    float floatResult() const { return loadValue<float>(in.systemFloat->storage); }
    double doubleResult() const { return loadValue<double>(in.systemDouble->storage); }

    Variable* declare(const char* declaration, std::uint8_t type) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%s", declaration);
        Variable* v = createVariable(in, buffer, type, 1);
        EXPECT_NE(v, nullptr) << declaration;
        return v;
    }
    // Makes a POINTER variable name the first element of `target`, as assigning the target's name does.
    void pointAt(Variable* pointer, Variable* target) {
        const std::uint64_t word = referenceWord(in, placeOf(*target));
        storeValue<std::uintptr_t>(pointer->storage, static_cast<std::uintptr_t>(word));
    }
    Variable* declareText(const char* declaration, const char* value) {
        Variable* v = declare(declaration, kTypeString);
        if (v) std::snprintf(reinterpret_cast<char*>(v->storage), v->count, "%s", value);
        return v;
    }

    Interpreter in;
};

}  // namespace basalt::testing
