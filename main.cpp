// SPDX-License-Identifier: GPL-2.0-or-later
// PRALLINO: reads the platform options, answers --help and --version, and otherwise runs
// the program and returns its exit code.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/options.h"
#include "platform/runtime/exit_codes.h"
#include "run.h"

int main(int argc, char** argv) {
  std::string error;
  const std::optional<PlatformOptions> options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) return RefuseToRun(kExitUsage, error);
  if (options->help) {
    std::cout << OptionsHelpText();
    return kExitNormal;
  }
  if (options->version) {
    std::cout << "PRALLINO " << PRALLINO_VERSION << "\n";
    return kExitNormal;
  }
  return RunProgramWith(*options);
}
