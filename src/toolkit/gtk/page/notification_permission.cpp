/*
 * Settles notification permission in two places: the context receives a list of granted origins
 * when it asks for its initial permissions, and a handler on the view denies the notification
 * requests that still arrive. Each connection owns a heap copy of its data, deleted by the
 * closure's destroy function, so callers need not keep theirs.
 */
#include "toolkit/gtk/page/notification_permission.hpp"

#include <utility>

namespace toolkit::gtk {
namespace {

struct GrantedOrigins {
    std::vector<std::string> origins;
};

void on_initialize(WebKitWebContext* context, gpointer data) {
    GList* allowed = nullptr;
    for (const std::string& origin : static_cast<const GrantedOrigins*>(data)->origins) {
        // Prepending reverses the origins, which is harmless because the list is used as a set.
        allowed = g_list_prepend(allowed, webkit_security_origin_new_for_uri(origin.c_str()));
    }
    webkit_web_context_initialize_notification_permissions(context, allowed, nullptr);
    // The list and its origin references still belong to this function after the call.
    g_list_free_full(allowed, reinterpret_cast<GDestroyNotify>(webkit_security_origin_unref));
}

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer data) {
    if (!WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) return FALSE;  // another handler's
    // Denying comes before the checks below, so the request is answered even when there is no
    // callback or the view's address is missing or doesn't parse.
    webkit_permission_request_deny(request);
    const auto& denied = *static_cast<const NotificationsDeniedCallback*>(data);
    if (!denied) return TRUE;
    const char* uri = webkit_web_view_get_uri(view);
    if (uri == nullptr) return TRUE;
    if (auto document = url::parse(uri)) denied(*document);
    return TRUE;
}

}  // namespace

void grant_notifications_up_front(WebKitWebContext* context, std::vector<std::string> origins) {
    // Emitted as each web process starts; the context lives as long as the application.
    g_signal_connect_data(
        context, "initialize-notification-permissions", G_CALLBACK(on_initialize),
        new GrantedOrigins{.origins = std::move(origins)},
        [](gpointer data, GClosure*) { delete static_cast<GrantedOrigins*>(data); }, GConnectFlags{});
}

void deny_notification_requests(WebKitWebView* view, NotificationsDeniedCallback denied) {
    g_signal_connect_data(
        view, "permission-request", G_CALLBACK(on_permission_request),
        new NotificationsDeniedCallback(std::move(denied)),
        [](gpointer data, GClosure*) { delete static_cast<NotificationsDeniedCallback*>(data); },
        GConnectFlags{});
}

}  // namespace toolkit::gtk
