// Typed files with fixed-size records. A failure never stops the program: it
// leaves an I/O result that the caller reads (and so clears) with IOResult.
#pragma once

#include <cstddef>
#include <string>

struct TypedFile {
  std::string name;
  std::size_t recordSize = 0;
  int fd = -1;
  bool writing = false;
  std::string tempName;  // a new file is written beside the old one and replaces it on close
};

void Assign(TypedFile& f, const std::string& name);
void Reset(TypedFile& f, std::size_t recordSize);    // open an existing file for reading and writing
void Rewrite(TypedFile& f, std::size_t recordSize);  // create or replace
void ReadRecord(TypedFile& f, void* record);
void WriteRecord(TypedFile& f, const void* record);
void Close(TypedFile& f);
int IOResult();  // 0 = success; reading clears it

// Test hook: make the next n bytes written fail with a full disk (-1 = off).
void SimulateDiskFullAfter(long bytes);
