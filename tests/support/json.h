// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the program's dumps and trace lines: the members of a JSON object in
// their order, each with the text of its value.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

struct JsonMember {
  std::string name, value;
};

// Where the value that starts at text[pos] ends (at its ',', '}' or ']', or the end).
inline std::size_t JsonValueEnd(const std::string& text, std::size_t pos) {
  int depth = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') {
      if (depth == 0) return pos;
      --depth;
    }
    if (c == ',' && depth == 0) return pos;
  }
  return pos;
}

// The members of the object that starts at text[pos] ('{'), in order.
inline std::vector<JsonMember> JsonMembers(const std::string& text, std::size_t pos = 0) {
  std::vector<JsonMember> members;
  EXPECT_EQ(text.at(pos), '{');
  ++pos;
  while (pos < text.size() && text[pos] != '}') {
    EXPECT_EQ(text[pos], '"');
    const std::size_t end = text.find('"', pos + 1);
    JsonMember m;
    m.name = text.substr(pos + 1, end - pos - 1);
    EXPECT_EQ(text.at(end + 1), ':');
    const std::size_t valueEnd = JsonValueEnd(text, end + 2);
    m.value = text.substr(end + 2, valueEnd - end - 2);
    members.push_back(m);
    pos = valueEnd;
    if (text[pos] == ',') ++pos;
  }
  return members;
}

inline std::vector<std::string> JsonNames(const std::vector<JsonMember>& members) {
  std::vector<std::string> names;
  for (const JsonMember& m : members) names.push_back(m.name);
  return names;
}

// The text of the value of member name; a failure of the test if there is none.
inline std::string JsonValue(const std::vector<JsonMember>& members, const std::string& name) {
  for (const JsonMember& m : members)
    if (m.name == name) return m.value;
  ADD_FAILURE() << "no member " << name;
  return {};
}

// The text of the value at a path of member names through nested objects: "Score", "Ball.waiting".
inline std::string JsonAt(const std::string& json, const std::string& path) {
  std::string value = json;
  for (std::size_t from = 0;;) {
    const std::size_t dot = path.find('.', from);
    value = JsonValue(JsonMembers(value), path.substr(from, dot - from));
    if (dot == std::string::npos || value.empty()) return value;
    from = dot + 1;
  }
}

// The number at a path (see JsonAt).
inline long JsonNumber(const std::string& json, const std::string& path) {
  return std::strtol(JsonAt(json, path).c_str(), nullptr, 10);
}
