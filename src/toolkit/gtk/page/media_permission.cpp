#include "toolkit/gtk/page/media_permission.hpp"

#include <memory>
#include <utility>

namespace toolkit::gtk {
namespace {

MediaRequest what_is_asked(WebKitUserMediaPermissionRequest* request) {
    MediaRequest what;
    if (webkit_user_media_permission_is_for_display_device(request)) {
        what.screen = true;
    } else {
        what.microphone = webkit_user_media_permission_is_for_audio_device(request);
        what.camera = webkit_user_media_permission_is_for_video_device(request);
    }
    return what;
}

// WebKitGTK reports no requesting origin on the request itself, so the view's main-frame document stands in;
// a cross-origin frame only gets this far when that document delegated capture to it.
bool granted(WebKitWebView* view, WebKitUserMediaPermissionRequest* request,
             const MediaPermissionCallback* decide) {
    if (decide == nullptr || !*decide) return false;
    const char* uri = webkit_web_view_get_uri(view);
    if (uri == nullptr) return false;
    auto document = url::parse(uri);
    if (!document) return false;
    return (*decide)(*document, what_is_asked(request));
}

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer data) {
    if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) return FALSE;  // not ours: WebKit's default answer
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    if (granted(view, media, static_cast<const MediaPermissionCallback*>(data))) {
        webkit_permission_request_allow(request);
    } else {
        webkit_permission_request_deny(request);
    }
    return TRUE;
}

void delete_callback(gpointer data, GClosure*) {
    delete static_cast<MediaPermissionCallback*>(data);
}

}  // namespace

void answer_media_requests(WebKitWebView* view, MediaPermissionCallback decide) {
    if (decide) {
        WebKitSettings* settings = webkit_web_view_get_settings(view);
        webkit_settings_set_enable_media_stream(settings, TRUE);
    }
    auto owned = decide ? std::make_unique<MediaPermissionCallback>(std::move(decide)) : nullptr;
    // The view owns the callback through the handler; it is freed when the handler is disconnected.
    g_signal_connect_data(view, "permission-request", G_CALLBACK(on_permission_request), owned.release(),
                          delete_callback, GConnectFlags{});
}

}  // namespace toolkit::gtk
