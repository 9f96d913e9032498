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
#include <vector>

#include "core/command_table.h"
#include "core/interpreter.h"
#include "core/statement_record.h"
#include "statement_fixture.h"
#include "values/type_codes.h"
#include "values/value_access.h"
#include "values/variable_store.h"

namespace basalt::testing {

class FileTest : public StatementTest {
  protected:
    void SetUp() override {
        StatementTest::SetUp();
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
        StatementTest::call(handler, std::vector<Arg>(args));
        return in.errorCode;
    }

    // The place a reference names (empty on failure).
    Place find(const char* reference) {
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

    std::string dir;
};

}  // namespace basalt::testing
