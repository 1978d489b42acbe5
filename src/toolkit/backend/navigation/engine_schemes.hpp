#pragma once

#include "url/url.hpp"

namespace toolkit::backend {

// Whether the web engine shows a navigation to `target` itself: web pages, files, data, blob, about and
// javascript addresses, and the toolkit's local scheme. Any other address (mail, telephone, another
// program's scheme) is one the engine cannot show; left to it, WebKit would replace the page with an error
// page. A navigation to such an address goes to the window's new-window callback instead, and the page
// stays where it is.
bool engine_shows(const url::Url& target) noexcept;

}  // namespace toolkit::backend
