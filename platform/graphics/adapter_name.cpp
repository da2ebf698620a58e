// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/graphics/adapter_name.h"
#include "platform/graphics/graphics_feed.h"

namespace {

// One table serves both directions: a linear search by adapter gives the name, and one by exact
// name gives the adapter.
struct NamedAdapter {
  Adapter adapter;
  std::string_view name;
};

constexpr NamedAdapter kAdapters[] = {{Adapter::EGA, "ega"}, {Adapter::VGA, "vga"}, {Adapter::CGA, "cga"}};

}  // namespace

std::string_view AdapterName(Adapter adapter) {
  for (const NamedAdapter& named : kAdapters)
    if (named.adapter == adapter) return named.name;
  // A value outside the table still gets a name that AdapterNamed can read back.
  return "vga";
}

std::optional<Adapter> AdapterNamed(std::string_view name) {
  for (const NamedAdapter& named : kAdapters)
    if (named.name == name) return named.adapter;
  return std::nullopt;
}
