#pragma once
// Who may show desktop notifications: a fixed set of origins, granted before any page loads, so that a page
// that only reads Notification.permission sees "granted" at once. WebKit judges each document by its own
// origin, whichever frame it is in.

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

#include "url/url.hpp"

namespace toolkit::gtk {

// Gives every web process of the context `origins` (serialised origins) as granted, and nothing as denied.
// Call before the context starts its first web process.
void grant_notifications_up_front(WebKitWebContext* context, std::vector<std::string> origins);

using NotificationsDeniedCallback = std::function<void(const url::Url& document)>;

// Denies every notification request of the view: only an origin granted up front may notify, and WebKit
// never asks for those. `denied` is told of each, with the main frame's document; it lives as long as the
// view.
void deny_notification_requests(WebKitWebView* view, NotificationsDeniedCallback denied);

}  // namespace toolkit::gtk
