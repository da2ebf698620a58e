// The platform reset headless for the harness tests, with a scratch folder for files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/options.h"
#include "platform/reset.h"
#include "platform/harness/script.h"

class HarnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/prallino-harness-XXXXXX";
    const char* made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    folder_ = made;
    options_.headless = true;
    options_.shots = folder_.string();
    ResetPlatform(options_);
  }
  void TearDown() override {
    ResetPlatform(PlatformOptions{});
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Starts the script text (it must parse).
  void Start(const std::string& text) {
    std::string error;
    auto lines = ParseScript(text, "test.txt", error);
    ASSERT_TRUE(lines.has_value()) << error;
    StartScript(std::move(*lines), options_.shots);
  }

  std::string Read(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

  std::filesystem::path folder_;
  PlatformOptions options_;
};
