#pragma once
// Media capture for a web view: WebKitGTK keeps it off and denies every request nobody answers.

#include <webkit2/webkit2.h>

#include <functional>

#include "toolkit/types.hpp"
#include "url/url.hpp"

namespace toolkit::gtk {

using MediaPermissionCallback = std::function<bool(const url::Url& document, const MediaRequest& what)>;

// With a callback, turns capture on for the view and answers each of its capture requests by asking the
// callback with the main frame's document address; without one, capture stays off. Any capture request the
// callback does not grant is denied. The callback lives as long as the view.
void answer_media_requests(WebKitWebView* view, MediaPermissionCallback decide);

}  // namespace toolkit::gtk
