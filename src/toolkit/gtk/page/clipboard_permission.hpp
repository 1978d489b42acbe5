#pragma once
// Clipboard reads of a web view's pages (the Async Clipboard API). WebKit lets a page ask only while it
// handles a click or key press, and refuses unless someone answers; it does not tell which frame asks.

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>

#include "toolkit/gtk/support/signal_connection.hpp"
#include "url/url.hpp"

namespace toolkit::gtk {

using ClipboardReadCallback = std::function<bool(const url::Url& document)>;

// Answers each clipboard-read request of the view by asking `decide` with the document, in whichever frame,
// that got the user's latest click or key press: only that document can have the engine's gesture. A
// request with no such document, and every request when `decide` is empty, is refused.
class ClipboardReads {
public:
    ClipboardReads(WebKitWebView* view, ClipboardReadCallback decide);
    ClipboardReads(const ClipboardReads&) = delete;
    ClipboardReads& operator=(const ClipboardReads&) = delete;

    // Stops answering (a later request is refused by WebKit); for a window that is being destroyed.
    void release();

private:
    static gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request,
                                          gpointer self);
    static void on_user_input(WebKitUserContentManager* manager, WebKitJavascriptResult* message,
                              gpointer self);

    ClipboardReadCallback decide_;
    std::optional<url::Url> last_input_document_;
    SignalConnection request_;
    SignalConnection input_;
};

}  // namespace toolkit::gtk
