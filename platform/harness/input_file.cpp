// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/harness/input_file.h"

#include "platform/files/bounded_file.h"

// Shifting right by 20 divides by 1,048,576, so 8 << 20 bytes reads as 8; a limit that is not a
// whole number of MiB would be rounded down.
std::string LargestInputFileText() { return std::to_string(kLargestInputFile >> 20) + " MiB"; }

// On success error keeps whatever it held.
bool ReadInputFile(const std::string& path, const std::string& what, std::string& bytes, std::string& error) {
  const std::string cannot = path + ": cannot read " + what;
  switch (ReadBoundedFile(path, kLargestInputFile, bytes)) {
    case BoundedRead::Read:
      return true;
    case BoundedRead::CannotRead:
      error = cannot;
      return false;
    case BoundedRead::NotAFile:
      error = cannot + ": not a regular file";
      return false;
    case BoundedRead::TooLarge:
      error = cannot + ": larger than " + LargestInputFileText();
      return false;
  }
  // Reached only by a value outside the listed cases, each of which returns.
  error = cannot;
  return false;
}
