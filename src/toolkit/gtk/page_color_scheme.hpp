#pragma once
// Pages that choose no colour scheme of their own are drawn with the engine's defaults for the system's
// appearance (text, form controls, scroll bars), not always the light ones.

#include <webkit2/webkit2.h>

namespace toolkit::gtk {

void use_engine_color_scheme(WebKitUserContentManager* content);

}  // namespace toolkit::gtk
