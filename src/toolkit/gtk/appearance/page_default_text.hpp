#pragma once
// A page that chooses no text colours of its own stays legible on the window's dark background.

#include <webkit2/webkit2.h>

namespace toolkit::gtk {

void use_legible_default_text(WebKitUserContentManager* content);

}  // namespace toolkit::gtk
