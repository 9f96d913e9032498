// A fixture for the file statements: an initialised Interpreter, a fresh temporary directory for the files a
// test makes, and a way to run a handler on arguments written as the line parser leaves them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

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
inline Arg name(const std::string& text) {
    return {text, kArgName};
}
inline Arg num(const std::string& text) {
    return {text, kArgNumber};
}
inline Arg str(const std::string& text) {
    return {"\"" + text + "\"", kArgText};
}
inline Arg expr(const std::string& text) {
    return {text, kArgExpression};
}

class FileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(in.initialise());
        in.initialised = true;
        char pattern[] = "/tmp/basalt-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        in.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Runs `handler` on the run record holding `args`, with errorCode cleared first; returns errorCode.
    int call(Handler handler, std::initializer_list<Arg> args) {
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
        handler(in, r);
        return in.errorCode;
    }

    Variable* declare(const char* declaration, std::uint8_t type) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%s", declaration);
        Variable* v = createVariable(in, buffer, type, 1);
        EXPECT_NE(v, nullptr) << declaration;
        return v;
    }
    Variable* find(const char* reference) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%s", reference);
        return resolveVariable(in, buffer, nullptr, false);
    }

    std::string path(const std::string& file) const { return dir + "/" + file; }
    std::string fileText(const std::string& file) const {
        std::ifstream stream(path(file), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }
    void makeFile(const std::string& file, const std::string& contents) const {
        std::ofstream(path(file), std::ios::binary) << contents;
    }

    std::int32_t intResult() const { return loadValue<std::int32_t>(in.systemInt->data); }
    std::string textResult() const { return reinterpret_cast<const char*>(in.systemString->base); }
    int resultType() const { return in.runRecord->resultType; }

    Interpreter in;
    std::string dir;
};

}  // namespace basalt::testing
