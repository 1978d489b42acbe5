#include "toolkit/gtk/recovery/web_view_recovery.hpp"

#include <utility>

#include "url/url.hpp"

namespace toolkit::gtk {
namespace {

using backend::RecoveryCause;

// WebKitGTK passes on the network stack's own errors: GIO's, the resolver's and TLS's (seen with 2.50:
// "Connection refused" is G_IO_ERROR_CONNECTION_REFUSED, a reset G_IO_ERROR_CONNECTION_CLOSED, a connection
// closed before any response G_IO_ERROR_PARTIAL_INPUT, an untrusted certificate G_TLS_ERROR_BAD_CERTIFICATE).
RecoveryCause classify(const GError* error) {
    if (error == nullptr) return RecoveryCause::other;
    if (error->domain == G_TLS_ERROR) return RecoveryCause::insecure;
    if (error->domain == G_RESOLVER_ERROR) return RecoveryCause::unresolved;
    if (error->domain == WEBKIT_POLICY_ERROR) return RecoveryCause::blocked;
    if (error->domain == WEBKIT_NETWORK_ERROR) {
        if (error->code == WEBKIT_NETWORK_ERROR_CANCELLED) return RecoveryCause::cancelled;
        if (error->code == WEBKIT_NETWORK_ERROR_TRANSPORT) return RecoveryCause::reset;
        return RecoveryCause::other;
    }
    if (error->domain != G_IO_ERROR) return RecoveryCause::other;
    switch (error->code) {
        case G_IO_ERROR_CANCELLED:
            return RecoveryCause::cancelled;
        case G_IO_ERROR_CONNECTION_REFUSED:
        case G_IO_ERROR_HOST_UNREACHABLE:
        case G_IO_ERROR_NETWORK_UNREACHABLE:
        case G_IO_ERROR_PROXY_FAILED:
            return RecoveryCause::refused;
        case G_IO_ERROR_HOST_NOT_FOUND:
            return RecoveryCause::unresolved;
        case G_IO_ERROR_TIMED_OUT:
            return RecoveryCause::timed_out;
        case G_IO_ERROR_CONNECTION_CLOSED:
        case G_IO_ERROR_PARTIAL_INPUT:
        case G_IO_ERROR_NOT_CONNECTED:
            return RecoveryCause::reset;
        default:
            return RecoveryCause::other;
    }
}

std::string host_of(const char* uri) {
    auto parsed = url::parse(uri != nullptr ? uri : "");
    if (!parsed) return {};
    return std::string(parsed->host());
}

}  // namespace

WebViewRecovery::WebViewRecovery(WebKitWebView* view, std::string page_template, PageLoadReports& reports,
                                 std::function<bool()> quitting)
    : view_(view),
      template_(std::move(page_template)),
      reports_(reports),
      quitting_(std::move(quitting)),
      load_failed_(view, "load-failed", G_CALLBACK(on_load_failed), this),
      load_changed_(view, "load-changed", G_CALLBACK(on_load_changed), this),
      terminated_(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this) {}

void WebViewRecovery::release() {
    cancel_retry();
    load_failed_.disconnect();
    load_changed_.disconnect();
    terminated_.disconnect();
    network_changed_.disconnect();
}

gboolean WebViewRecovery::on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* failing_uri, GError* error,
                                         gpointer self) {
    auto& recovery = *static_cast<WebViewRecovery*>(self);
    const auto page = backend::recovery_kind_for(classify(error));
    if (!page || failing_uri == nullptr) return FALSE;  // WebKit's own answer stays
    recovery.failed_ = true;
    recovery.show(*page, failing_uri);
    recovery.retry_after(recovery.recovery_.load_failed(backend::RecoverySchedule::Clock::now()));
    return TRUE;
}

void WebViewRecovery::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto& recovery = *static_cast<WebViewRecovery*>(self);
    if (event == WEBKIT_LOAD_STARTED) {
        const char* uri = webkit_web_view_get_uri(view);
        recovery.showing_page_ =
            recovery.page_follows_for_ && uri != nullptr && *recovery.page_follows_for_ == uri;
        recovery.page_follows_for_.reset();
        // Anything else that starts (the retry itself, the page's Retry button, another navigation) takes
        // the place of a retry still to come.
        if (!recovery.showing_page_) {
            recovery.cancel_retry();
            recovery.failed_ = false;
        }
    } else if (event == WEBKIT_LOAD_COMMITTED) {
        recovery.committed_ = true;
    } else if (event == WEBKIT_LOAD_FINISHED) {
        // WebKit finishes a failed load too, after load-failed; a body cut short fails after its commit.
        if (!recovery.showing_page_ && !recovery.failed_) recovery.recovery_.page_loaded();
    }
}

void WebViewRecovery::on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                                gpointer self) {
    auto& recovery = *static_cast<WebViewRecovery*>(self);
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || recovery.quitting_()) return;
    recovery.cancel_retry();
    if (recovery.recovery_.web_process_ended(backend::RecoverySchedule::Clock::now()) ==
        backend::RecoverySchedule::AfterCrash::reload) {
        // A reload needs a document to reload; a load that ended before its first commit is started again.
        const char* pending = webkit_web_view_get_uri(view);
        if (recovery.committed_ || pending == nullptr || *pending == '\0') {
            webkit_web_view_reload(view);
        } else {
            webkit_web_view_load_uri(view, pending);
        }
        return;
    }
    const char* uri = webkit_web_view_get_uri(view);
    recovery.show(backend::RecoveryKind::crashed, uri != nullptr && *uri != '\0' ? uri : "about:blank");
}

// Each change while a retry waits moves the early retry on, so a network that flaps is waited out.
void WebViewRecovery::on_network_changed(GNetworkMonitor*, gboolean available, gpointer self) {
    auto& recovery = *static_cast<WebViewRecovery*>(self);
    if (!available || recovery.retry_source_ == 0) return;
    const auto now = backend::RecoverySchedule::Clock::now();
    const auto early = recovery.recovery_.network_changed(now);
    if (recovery.early_source_ != 0) g_source_remove(std::exchange(recovery.early_source_, 0));
    if (!early) return;
    const auto delay = std::chrono::ceil<std::chrono::milliseconds>(*early - now);
    recovery.early_source_ = g_timeout_add(
        static_cast<guint>(delay.count()),
        [](gpointer data) -> gboolean {
            auto& recovery = *static_cast<WebViewRecovery*>(data);
            recovery.early_source_ = 0;
            recovery.recovery_.early_retry_made();
            recovery.retry();
            return G_SOURCE_REMOVE;
        },
        &recovery);
}

void WebViewRecovery::show(backend::RecoveryKind page, const char* uri) {
    const std::string html = backend::fill_recovery_document(template_, page, host_of(uri));
    reports_.substitute_follows(uri);
    page_follows_for_ = uri;
    // At the failed address as its base and as the unreachable address, so the view's address stays the
    // failed one and a reload (the page's Retry button, or the retry here) loads it again.
    webkit_web_view_load_alternate_html(view_, html.c_str(), uri, uri);
}

void WebViewRecovery::retry_after(std::chrono::milliseconds delay) {
    cancel_retry();
    // Changes matter only while a retry waits; GIO's monitor (1 to 2 ms to make) is not made before `main`'s
    // first request.
    if (!network_changed_.connected()) {
        network_changed_ = SignalConnection(g_network_monitor_get_default(), "network-changed",
                                            G_CALLBACK(on_network_changed), this);
    }
    retry_source_ = g_timeout_add(
        static_cast<guint>(delay.count()),
        [](gpointer self) -> gboolean {
            auto& recovery = *static_cast<WebViewRecovery*>(self);
            recovery.retry_source_ = 0;
            recovery.retry();
            return G_SOURCE_REMOVE;
        },
        this);
}

void WebViewRecovery::cancel_retry() noexcept {
    if (retry_source_ != 0) g_source_remove(std::exchange(retry_source_, 0));
    if (early_source_ != 0) g_source_remove(std::exchange(early_source_, 0));
}

void WebViewRecovery::retry() {
    cancel_retry();
    webkit_web_view_reload(view_);
}

}  // namespace toolkit::gtk
