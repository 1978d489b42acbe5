#pragma once
// The policy decisions of one web view: navigations go to the navigation callback; new-window decisions, link
// clicks that ask for a new window and navigations to addresses the engine cannot show go to the new-window
// requests; the engine's own load of a dropped address is refused.

#include <webkit2/webkit2.h>

#include <functional>

#include "toolkit/backend/navigation/drop_guard.hpp"
#include "toolkit/gtk/navigation/drop_watch.hpp"
#include "toolkit/gtk/navigation/new_window_requests.hpp"
#include "toolkit/gtk/support/signal_connection.hpp"
#include "url/url.hpp"

namespace toolkit::gtk {

class NavigationDecisions {
public:
    using Callback = std::function<bool(const url::Url& target)>;

    // `new_windows` must outlive this object.
    NavigationDecisions(WebKitWebView* view, Callback callback, NewWindowRequests& new_windows);
    NavigationDecisions(const NavigationDecisions&) = delete;
    NavigationDecisions& operator=(const NavigationDecisions&) = delete;

    // Disconnects from the view and drops the callback.
    void release();

private:
    static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self);
    gboolean decide_navigation(WebKitPolicyDecision* decision);
    gboolean decide_new_window(WebKitPolicyDecision* decision);

    Callback callback_;
    NewWindowRequests& new_windows_;
    backend::DropGuard drops_;
    DropWatch drop_watch_;
    SignalConnection decide_policy_;
};

}  // namespace toolkit::gtk
