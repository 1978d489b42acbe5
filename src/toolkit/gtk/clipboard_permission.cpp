/*
 * Connects a handler to a web view's permission requests that passes over other kinds, asks the
 * caller's callback about the view's current address, and allows or denies the read at once.
 */
#include "toolkit/gtk/clipboard_permission.hpp"

#include <utility>

namespace toolkit::gtk {
namespace {

// An empty callback, a missing address or one that does not parse refuses.
bool granted(WebKitWebView* view, const ClipboardReadCallback& decide) {
    if (!decide) return false;
    const char* uri = webkit_web_view_get_uri(view);
    if (uri == nullptr) return false;
    auto document = url::parse(uri);
    return document && decide(*document);
}

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer data) {
    if (!WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)) return FALSE;  // another handler's
    if (granted(view, *static_cast<const ClipboardReadCallback*>(data))) {
        webkit_permission_request_allow(request);
    } else {
        webkit_permission_request_deny(request);
    }
    return TRUE;
}

}  // namespace

void answer_clipboard_reads(WebKitWebView* view, ClipboardReadCallback decide) {
    // The heap copy belongs to the connection, whose destroy notify deletes it.
    g_signal_connect_data(
        view, "permission-request", G_CALLBACK(on_permission_request), new ClipboardReadCallback(std::move(decide)),
        [](gpointer data, GClosure*) { delete static_cast<ClipboardReadCallback*>(data); }, GConnectFlags{});
}

}  // namespace toolkit::gtk
