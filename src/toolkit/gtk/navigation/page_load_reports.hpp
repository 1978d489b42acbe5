#pragma once
// Page-load reports of one web view's main frame: started on commit, finished when the committed document
// has loaded; failed, cancelled and error-page loads report nothing (see PageLoadFilter).

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string_view>

#include "toolkit/gtk/navigation/page_load_filter.hpp"
#include "toolkit/gtk/support/signal_connection.hpp"
#include "toolkit/types.hpp"
#include "toolkit/window.hpp"
#include "url/url.hpp"

namespace toolkit::gtk {

class PageLoadReports {
public:
    using Callback = std::function<void(Window& window, PageLoad kind, const url::Url& document)>;

    // `owner` is the window the reports name; it is not kept alive by this object.
    PageLoadReports(WebKitWebView* view, Callback callback, std::weak_ptr<WindowBackend> owner);
    PageLoadReports(const PageLoadReports&) = delete;
    PageLoadReports& operator=(const PageLoadReports&) = delete;

    // Disconnects from the view and drops the callback.
    void release();
    // The window's own page is about to be loaded in place of `uri`: its load reports nothing.
    void substitute_follows(std::string_view uri) { filter_.substitute_follows(uri); }

private:
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static gboolean on_load_failed(WebKitWebView* view, WebKitLoadEvent event, gchar* failing_uri,
                                   GError* error, gpointer self);
    void report(WebKitWebView* view, PageLoad kind);

    Callback callback_;
    std::weak_ptr<WindowBackend> owner_;
    PageLoadFilter filter_;
    SignalConnection load_changed_;
    SignalConnection load_failed_;
};

}  // namespace toolkit::gtk
