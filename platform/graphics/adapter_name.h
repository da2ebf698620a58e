// SPDX-License-Identifier: GPL-2.0-or-later
// The adapters' names as the command line and a journal write them: ega, vga, cga.
#pragma once

#include <optional>
#include <string_view>

#include "platform/graphics/graphics_feed.h"

// The adapter's name, in lower case.
std::string_view AdapterName(Adapter adapter);
// The adapter a name stands for; nullopt for any other text (upper case included).
std::optional<Adapter> AdapterNamed(std::string_view name);
