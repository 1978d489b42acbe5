#pragma once
// Asking a window's page before the window closes: WebKit runs the page's beforeunload, a page that asks
// to stay gets the native "Leave this page?" dialog, and the window closes once the page agrees. A page
// that gives no answer within PAGE_ANSWER_LIMIT (a script stuck in its handler) never holds the close up:
// its web process is ended and the window closes all the same. The same dialog answers a beforeunload
// that a navigation of the page runs.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <memory>

#include "toolkit/gtk/support/gobject_ptr.hpp"
#include "toolkit/gtk/support/signal_connection.hpp"

namespace toolkit::gtk {

inline constexpr std::chrono::seconds PAGE_ANSWER_LIMIT{5};

class PageCloseRequest {
public:
    // `agreed` runs when the window may close (the page agreed, or did not answer in time); `stayed` when
    // the user chose to stay. Both run from the main loop, never inside ask().
    PageCloseRequest(GtkWindow* window, WebKitWebView* view, std::function<void()> agreed,
                     std::function<void()> stayed);
    ~PageCloseRequest();
    PageCloseRequest(const PageCloseRequest&) = delete;
    PageCloseRequest& operator=(const PageCloseRequest&) = delete;

    // Asks the page, unless it is being asked already.
    void ask();
    // Disconnects everything and closes an open dialog; nothing runs afterwards.
    void release();

private:
    // An empty script in the page, answered once its web process is free: `answered` gets its result.
    void check_page(GAsyncReadyCallback answered);
    // The request whose check answered, or nullptr when the check was cancelled (the request may be gone).
    static PageCloseRequest* page_checked(GObject* view, GAsyncResult* result, gpointer self);
    static void on_page_ready(GObject* view, GAsyncResult* result, gpointer self);
    static void on_close(WebKitWebView* view, gpointer self);
    static gboolean on_script_dialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer self);
    static void on_dialog_response(GtkDialog* dialog, gint response, gpointer self);
    static gboolean on_no_answer(gpointer self);
    static void on_close_confirmed(GObject* view, GAsyncResult* result, gpointer self);
    void confirm_close();
    void cancel_page_check();
    void start_timer();
    void stop_timer();
    void finish_dialog(bool leave);

    // A boxed type, so GObjectPtr cannot hold it.
    struct ScriptDialogUnref {
        void operator()(WebKitScriptDialog* dialog) const noexcept { webkit_script_dialog_unref(dialog); }
    };
    using ScriptDialogPtr = std::unique_ptr<WebKitScriptDialog, ScriptDialogUnref>;

    GtkWindow* window_;
    WebKitWebView* view_;
    std::function<void()> agreed_;
    std::function<void()> stayed_;
    bool asking_ = false;
    bool close_seen_ = false;  // WebKit emitted "close" for this request
    guint timer_ = 0;
    GtkWidget* dialog_ = nullptr;
    ScriptDialogPtr script_dialog_;
    GObjectPtr<GCancellable> cancellable_;  // the check of the page under way, before or after "close"
    SignalConnection close_;
    SignalConnection script_dialog_signal_;
};

}  // namespace toolkit::gtk
