#include "toolkit/gtk/navigation/new_window_requests.hpp"

namespace toolkit::gtk {

NewWindowRequests::NewWindowRequests(WebKitWebView* view, Callback callback, backend::UserActivity& activity)
    : callback_(std::move(callback)),
      activity_(activity),
      create_(view, "create", G_CALLBACK(on_create), this) {}

void NewWindowRequests::request(WebKitNavigationAction* action, const WindowFeatures& features) {
    WebKitURIRequest* uri_request = webkit_navigation_action_get_request(action);
    const char* target_uri = uri_request != nullptr ? webkit_uri_request_get_uri(uri_request) : nullptr;
    if (!callback_ || target_uri == nullptr) return;
    // A target that is not a URL cannot be handed anywhere; the request is refused without asking.
    auto target = url::parse(target_uri);
    if (!target) return;
    // Only the engine knows which frame the user's click or key press went to, and marks the requests of
    // that frame's document alone: a frame that got no input has no gesture, however recent the click
    // elsewhere.
    if (!webkit_navigation_action_is_user_gesture(action) || !activity_.may_hand_off_gesture()) return;
    // Keeps the callback alive even if it releases this object's owner; `alive` tells whether it did.
    const Callback callback = callback_;
    const std::weak_ptr<const bool> alive = alive_;
    // A page can ask many times for one click (window.open in a loop): the first address handed off spends
    // the action, an address refused for what it is spends nothing.
    if (callback(*target, features) != NewWindowResponse::refuse && !alive.expired())
        activity_.spend_handoff();
}

void NewWindowRequests::release() {
    create_.disconnect();
    callback_ = nullptr;
}

// window.open() from a script skips decide-policy in WebKitGTK 2.50 and arrives only here. The request's
// URL is on the navigation action. Returning no view refuses the window; WebKit then creates none. The
// features a page asked for live on the new view's window properties, which only exist for a view we would
// create, so none are passed on.
GtkWidget* NewWindowRequests::on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer self) {
    static_cast<NewWindowRequests*>(self)->request(action, WindowFeatures{});
    return nullptr;
}

}  // namespace toolkit::gtk
