// Helpers for end-to-end tests: bind raw program bytes into a copy of the run-time and run it as a child.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/basalt/binder.h"

namespace basalt_test {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs a program with empty standard input and collects what it writes.
inline Outcome runProgram(const fs::path& program) {
    Outcome o;
    const std::string command = "'" + program.string() + "' 2>&1 </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return o;
    char buffer[512];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        o.output.append(buffer, n);
    const int status = pclose(pipe);
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return o;
}

// The error report of the native build: the message box written to standard error.
inline std::string errorReport(int line, int error) {
    return "Error\nAn error has occured\nLine number: " + std::to_string(line) +
           "\nPlease contact the program vendor\n" + std::to_string(error) + "\n";
}

// The bytes of a statement token for a slot.
inline std::string token(int slot) {
    return std::string{static_cast<char>(0xFF), static_cast<char>(0xE0 + slot / 16),
                       static_cast<char>(0xE0 + slot % 16)};
}

// A test fixture with its own temporary directory, in which it binds raw images.
class RawImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("basalt-" + std::string(info->test_suite_name()) + "-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + info->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path bind(const std::vector<std::uint8_t>& image, const std::string& name) {
        basalt_tool::BindRequest request;
        request.runtime = runtime();
        request.plainImage = image;
        request.output = dir_ / name;
        std::string error;
        EXPECT_TRUE(basalt_tool::bindExecutable(request, error)) << error;
        return request.output;
    }
    // Binds a program text (its final NUL is added) and runs it.
    Outcome runText(const std::string& text, const std::string& name) {
        std::vector<std::uint8_t> image(text.begin(), text.end());
        image.push_back(0);
        return runProgram(bind(image, name));
    }
    static fs::path runtime() { return fs::path(BASALT_BIN_DIR) / "basalt-runtime"; }

    fs::path dir_;
};

}  // namespace basalt_test
