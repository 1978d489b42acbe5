#include "toolkit/gtk/navigation/navigation_decisions.hpp"

#include "toolkit/backend/navigation/engine_schemes.hpp"

namespace toolkit::gtk {
namespace {

const char* target_of(WebKitNavigationAction* action) {
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    return request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
}

// WebKitGTK delivers a Control- or Shift-click, or a middle click, on an ordinary link as a plain
// navigation with its modifiers set. A browser opens such a link in a new window, so it is one.
bool asks_for_new_window(WebKitNavigationAction* action) {
    if (webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_LINK_CLICKED)
        return false;
    const guint modifiers = webkit_navigation_action_get_modifiers(action);
    return (modifiers & (GDK_CONTROL_MASK | GDK_SHIFT_MASK)) != 0 ||
           webkit_navigation_action_get_mouse_button(action) == 2;
}

// WebKitGTK gives the load it makes for a drop no type or gesture of its own.
bool could_be_drop_load(WebKitNavigationAction* action) {
    return webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_OTHER &&
           !webkit_navigation_action_is_user_gesture(action);
}

}  // namespace

NavigationDecisions::NavigationDecisions(WebKitWebView* view, Callback callback,
                                         NewWindowRequests& new_windows)
    : callback_(std::move(callback)),
      new_windows_(new_windows),
      drop_watch_(view, drops_),
      decide_policy_(view, "decide-policy", G_CALLBACK(on_decide_policy), this) {}

void NavigationDecisions::release() {
    decide_policy_.disconnect();
    drop_watch_.release();
    callback_ = nullptr;
}

gboolean NavigationDecisions::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                               WebKitPolicyDecisionType type, gpointer self) {
    auto& decisions = *static_cast<NavigationDecisions*>(self);
    switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
            return decisions.decide_navigation(decision);
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            return decisions.decide_new_window(decision);
        case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
            break;
    }
    return FALSE;  // WebKit's own response policy: display what it can, download nothing unasked
}

gboolean NavigationDecisions::decide_navigation(WebKitPolicyDecision* decision) {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    if (asks_for_new_window(action)) {
        new_windows_.request(action, WindowFeatures{});
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    const char* target = target_of(action);
    // A target that is not a URL cannot be put to the callback, and WebKit could not load it either: ignored.
    auto parsed = url::parse(target != nullptr ? target : "");
    if (!parsed) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (could_be_drop_load(action) && drops_.take_drop_navigation(*parsed)) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // Left to WebKit, a mail or telephone link would replace the page with an error page.
    if (!backend::engine_shows(*parsed)) {
        new_windows_.request(action, WindowFeatures{});
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (!callback_) return FALSE;
    const Callback callback = callback_;
    if (callback(*parsed)) {
        webkit_policy_decision_use(decision);
    } else {
        webkit_policy_decision_ignore(decision);
    }
    return TRUE;
}

// A target="_blank" link or form. Ignoring the decision means WebKit never follows it with "create", so a
// request that arrives here never reaches the new-window callback a second time.
gboolean NavigationDecisions::decide_new_window(WebKitPolicyDecision* decision) {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    new_windows_.request(action, WindowFeatures{});
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

}  // namespace toolkit::gtk
