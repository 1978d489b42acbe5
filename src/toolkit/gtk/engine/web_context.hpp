#pragma once
// The application's one web context: persistent website data under the user's data and cache folders.

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

#include "toolkit/error.hpp"
#include "toolkit/gtk/support/gobject_ptr.hpp"

namespace toolkit::gtk {

// Website data (cookies, local storage, IndexedDB) in $XDG_DATA_HOME/<folder>, the HTTP cache in
// $XDG_CACHE_HOME/<folder>, or under the home folder's defaults when WebKit cannot use those (see
// website_data_base). `folder` must be one plain path segment.
Result<GObjectPtr<WebKitWebContext>> create_web_context(std::string_view folder);

// The folder of website data that create_web_context gives WebKit for `folder`.
Result<std::string> website_data_directory(std::string_view folder);

}  // namespace toolkit::gtk
