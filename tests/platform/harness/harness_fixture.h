// SPDX-License-Identifier: GPL-2.0-or-later
// The platform reset headless for the harness tests, with a scratch folder for files.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/harness/script.h"
#include "platform/options.h"
#include "platform/reset.h"
#include "support/files.h"

class HarnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    options_.headless = true;
    options_.shots = folder_.path().string();
    ResetPlatform(options_);
  }
  void TearDown() override {
    ResetPlatform(PlatformOptions{});
  }

  // Starts the script text (it must parse).
  void Start(const std::string& text) {
    std::string error;
    auto lines = ParseScript(text, "test.txt", error);
    ASSERT_TRUE(lines.has_value()) << error;
    StartScript(std::move(*lines), options_.shots);
  }

  std::string Read(const std::string& name) const { return folder_.Read(name); }

  TempFolder folder_;
  PlatformOptions options_;
};
