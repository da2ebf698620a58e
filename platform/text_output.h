// Text-mode output: CP437 text at the cursor; UTF-8 on standard output,
// colours through ANSI codes only when it is a terminal.
#pragma once

#include <functional>
#include <string>
#include <string_view>

void TextColor(int color);
void TextBackground(int color);
void ClrScr();
void Write(std::string_view cp437);
void WriteLn(std::string_view cp437 = {});

std::string Cp437ToUtf8(std::string_view cp437);
// Returns the CP437 code for a Unicode code point, or -1 if it has none.
int UnicodeToCp437(char32_t cp);

// Where text goes (default: standard output). Tests capture it here.
void SetTextSink(std::function<void(std::string_view utf8)> sink);
void ResetTextOutput();
