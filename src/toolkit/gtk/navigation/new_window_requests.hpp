#pragma once
// New-window requests of one web view. They arrive by several roads (a target="_blank" link as a
// NEW_WINDOW_ACTION decision, window.open() as the "create" signal, a modified link click as a plain
// navigation); every road ends here, once per request, and no road ever creates a window. A navigation to an
// address the engine cannot show (mailto:, tel:, another program's scheme) comes here too. One click or key
// press on the view passes at most one request on, from the frame that got it; the rest, and any request
// without one, go nowhere.

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>

#include "toolkit/backend/user_activity/user_activity.hpp"
#include "toolkit/gtk/support/signal_connection.hpp"
#include "toolkit/types.hpp"
#include "url/url.hpp"

namespace toolkit::gtk {

class NewWindowRequests {
public:
    using Callback = std::function<NewWindowResponse(const url::Url& target, const WindowFeatures& features)>;

    // `activity` must outlive this object.
    NewWindowRequests(WebKitWebView* view, Callback callback, backend::UserActivity& activity);
    NewWindowRequests(const NewWindowRequests&) = delete;
    NewWindowRequests& operator=(const NewWindowRequests&) = delete;

    // Hands one request, the target of `action`, to the callback. Whatever it answers, the toolkit opens no
    // window: the caller refuses the request in WebKit.
    void request(WebKitNavigationAction* action, const WindowFeatures& features);
    // Disconnects from the view and drops the callback.
    void release();

private:
    static GtkWidget* on_create(WebKitWebView* view, WebKitNavigationAction* action, gpointer self);

    Callback callback_;
    backend::UserActivity& activity_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    SignalConnection create_;
};

}  // namespace toolkit::gtk
