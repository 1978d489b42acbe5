#include "toolkit/gtk/navigation/page_load_reports.hpp"

namespace toolkit::gtk {
namespace {

// WebKitGTK shows its own error page after every failure except a load that was superseded or stopped, and
// one that a policy decision interrupted.
bool webkit_shows_error_page(const GError* error) {
    return !g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) &&
           !g_error_matches(error, WEBKIT_POLICY_ERROR,
                            WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE);
}

}  // namespace

PageLoadReports::PageLoadReports(WebKitWebView* view, Callback callback, std::weak_ptr<WindowBackend> owner)
    : callback_(std::move(callback)),
      owner_(std::move(owner)),
      load_changed_(view, "load-changed", G_CALLBACK(on_load_changed), this),
      load_failed_(view, "load-failed", G_CALLBACK(on_load_failed), this) {}

void PageLoadReports::release() {
    load_changed_.disconnect();
    load_failed_.disconnect();
    callback_ = nullptr;
}

void PageLoadReports::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto& reports = *static_cast<PageLoadReports*>(self);
    PageLoadFilter::Report report = PageLoadFilter::Report::none;
    switch (event) {
        case WEBKIT_LOAD_STARTED: {
            const char* uri = webkit_web_view_get_uri(view);
            reports.filter_.load_started(uri != nullptr ? uri : "");
            break;
        }
        case WEBKIT_LOAD_REDIRECTED:
            break;
        case WEBKIT_LOAD_COMMITTED:
            report = reports.filter_.load_committed();
            break;
        case WEBKIT_LOAD_FINISHED:
            report = reports.filter_.load_finished();
            break;
    }
    if (report == PageLoadFilter::Report::started) reports.report(view, PageLoad::started);
    if (report == PageLoadFilter::Report::finished) reports.report(view, PageLoad::finished);
}

// WebKit's error page is not refused here (returning TRUE would leave the previous document, or a blank
// view, with no explanation): its own load cycle is filtered out instead. A window's recovery page, which
// takes its place for failures that retrying can mend, is a later handler of the same signal
// (WebViewRecovery).
gboolean PageLoadReports::on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* failing_uri, GError* error,
                                         gpointer self) {
    auto& reports = *static_cast<PageLoadReports*>(self);
    reports.filter_.load_failed(failing_uri != nullptr ? failing_uri : "", webkit_shows_error_page(error));
    return FALSE;
}

void PageLoadReports::report(WebKitWebView* view, PageLoad kind) {
    if (!callback_) return;
    auto owner = owner_.lock();
    if (!owner) return;
    const char* uri = webkit_web_view_get_uri(view);
    // A document address that is not a URL cannot be reported; WebKit gives one for every committed load.
    auto document = url::parse(uri != nullptr ? uri : "");
    if (!document) return;
    Window window(std::move(owner));
    const Callback callback = callback_;
    callback(window, kind, *document);
}

}  // namespace toolkit::gtk
