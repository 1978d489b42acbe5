#pragma once
// The local scheme: serves the packaged documents, and nothing else, to the web views of one context.

#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace toolkit::gtk {

using PackagedDocuments = std::function<std::optional<std::vector<std::uint8_t>>(std::string_view key)>;

// Registers the scheme's handler and its security properties on `context`, which owns `documents` from then
// on.
void register_local_scheme(WebKitWebContext* context, PackagedDocuments documents);

}  // namespace toolkit::gtk
