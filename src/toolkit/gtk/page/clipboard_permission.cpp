#include "toolkit/gtk/page/clipboard_permission.hpp"

#include <utility>

namespace toolkit::gtk {
namespace {

// The script runs in a world of its own in every frame, so no page can reach its listeners or its view of
// `location`; a page cannot make a trusted event. The message arrives before any request the input leads to:
// both come from the web process, in order.
constexpr const char* world = "toolkit-input";
constexpr const char* handler = "userInput";
constexpr const char* input_script = R"(
(() => {
  const post = (event) => {
    if (event.isTrusted) window.webkit.messageHandlers.userInput.postMessage(location.href);
  };
  addEventListener("pointerdown", post, true);
  addEventListener("keydown", post, true);
})();
)";

}  // namespace

ClipboardReads::ClipboardReads(WebKitWebView* view, ClipboardReadCallback decide)
    : decide_(std::move(decide)) {
    request_ = SignalConnection(view, "permission-request", G_CALLBACK(on_permission_request), this);
    if (!decide_) return;
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    webkit_user_content_manager_register_script_message_handler_in_world(content, handler, world);
    WebKitUserScript* script = webkit_user_script_new_for_world(
        input_script, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
        world, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    input_ = SignalConnection(content, "script-message-received::userInput", G_CALLBACK(on_user_input), this);
}

void ClipboardReads::release() {
    request_.disconnect();
    input_.disconnect();
}

void ClipboardReads::on_user_input(WebKitUserContentManager*, WebKitJavascriptResult* message,
                                   gpointer data) {
    auto& self = *static_cast<ClipboardReads*>(data);
    self.last_input_document_.reset();
    JSCValue* value = webkit_javascript_result_get_js_value(message);
    if (!jsc_value_is_string(value)) return;
    g_autofree gchar* text = jsc_value_to_string(value);
    if (auto document = url::parse(text)) self.last_input_document_ = std::move(*document);
}

gboolean ClipboardReads::on_permission_request(WebKitWebView*, WebKitPermissionRequest* request,
                                               gpointer data) {
    if (!WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)) return FALSE;  // another handler's
    auto& self = *static_cast<ClipboardReads*>(data);
    const bool granted =
        self.decide_ && self.last_input_document_ && self.decide_(*self.last_input_document_);
    if (granted) {
        webkit_permission_request_allow(request);
    } else {
        webkit_permission_request_deny(request);
    }
    return TRUE;
}

}  // namespace toolkit::gtk
