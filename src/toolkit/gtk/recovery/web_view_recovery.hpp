#pragma once
// Recovery of one web view's page: a failed main-frame load that could not reach its server is answered with
// the window's recovery page at the failed address, and tried again by itself (after a growing delay, or
// sooner once a changed network has settled); a web process that ends is followed by a reload of the page it
// had, or, when it ends again within a minute, by the recovery page's card with a Reload button.

#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/backend/recovery/recovery_document.hpp"
#include "toolkit/backend/recovery/recovery_schedule.hpp"
#include "toolkit/gtk/navigation/page_load_reports.hpp"
#include "toolkit/gtk/support/signal_connection.hpp"

namespace toolkit::gtk {

class WebViewRecovery {
public:
    // Connect after `reports`: its load-failed handler must see every failure, and this one ends the signal's
    // emission when it shows the recovery page. `quitting` is true once the application is ending, when the
    // end of a web process is no crash.
    WebViewRecovery(WebKitWebView* view, std::string page_template, PageLoadReports& reports,
                    std::function<bool()> quitting);
    WebViewRecovery(const WebViewRecovery&) = delete;
    WebViewRecovery& operator=(const WebViewRecovery&) = delete;
    ~WebViewRecovery() { release(); }

    // Disconnects from the view and the network monitor, and drops a pending retry.
    void release();

private:
    static gboolean on_load_failed(WebKitWebView* view, WebKitLoadEvent event, gchar* failing_uri,
                                   GError* error, gpointer self);
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                          gpointer self);
    static void on_network_changed(GNetworkMonitor* monitor, gboolean available, gpointer self);

    void show(backend::RecoveryKind page, const char* uri);
    void retry_after(std::chrono::milliseconds delay);
    void cancel_retry() noexcept;
    void retry();

    WebKitWebView* view_;  // kept alive by the connections below
    std::string template_;
    PageLoadReports& reports_;
    std::function<bool()> quitting_;
    backend::RecoverySchedule recovery_;
    std::optional<std::string> page_follows_for_;  // the recovery page's load comes next, at this address
    bool showing_page_ = false;                    // the current load is the recovery page
    bool committed_ = false;                       // some document has committed in the view
    bool failed_ = false;                          // the current load has failed, perhaps after its commit
    guint retry_source_ = 0;                       // the retry after the failure's delay
    guint early_source_ = 0;                       // the retry a network change brought forward

    SignalConnection load_failed_;
    SignalConnection load_changed_;
    SignalConnection terminated_;
    SignalConnection network_changed_;
};

}  // namespace toolkit::gtk
