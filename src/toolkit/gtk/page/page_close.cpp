#include "toolkit/gtk/page/page_close.hpp"

#include <utility>

namespace toolkit::gtk {
namespace {

enum Response { stay = 1, leave = 2 };

GtkWidget* leave_dialog(GtkWindow* parent) {
    GtkWidget* dialog =
        gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                               GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "Leave this page?");
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog),
                                             "Changes that you made may not be saved.");
    gtk_window_set_title(GTK_WINDOW(dialog), "Leave this page?");
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Stay", stay);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Leave", leave);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), stay);
    return dialog;
}

}  // namespace

PageCloseRequest::PageCloseRequest(GtkWindow* window, WebKitWebView* view, std::function<void()> agreed,
                                   std::function<void()> stayed)
    : window_(window),
      view_(view),
      agreed_(std::move(agreed)),
      stayed_(std::move(stayed)),
      close_(view, "close", G_CALLBACK(on_close), this),
      script_dialog_signal_(view, "script-dialog", G_CALLBACK(on_script_dialog), this) {}

PageCloseRequest::~PageCloseRequest() {
    release();
}

void PageCloseRequest::ask() {
    if (asking_) return;
    asking_ = true;
    close_seen_ = false;
    start_timer();
    // WebKit gives a page 50 ms to answer webkit_web_view_try_close, and closes it unasked when the answer is
    // later (tryCloseTimeoutDelay in its WebPageProxy.cpp): a web process that is busy, or merely not
    // scheduled on a loaded machine, loses the page's question. An empty script first waits, without such a
    // clock, until the page's web process is free to answer; a page that never is gets PAGE_ANSWER_LIMIT.
    check_page(on_page_ready);
}

void PageCloseRequest::check_page(GAsyncReadyCallback answered) {
    cancellable_ = GObjectPtr<GCancellable>::adopt(g_cancellable_new());
    webkit_web_view_evaluate_javascript(view_, "0", -1, nullptr, nullptr, cancellable_.get(), answered, this);
}

PageCloseRequest* PageCloseRequest::page_checked(GObject* view, GAsyncResult* result, gpointer self) {
    g_autoptr(GError) error = nullptr;
    g_autoptr(JSCValue) value =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    // Cancelled: the request was released, and `self` may be gone.
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return nullptr;
    auto* request = static_cast<PageCloseRequest*>(self);
    request->cancellable_.reset();
    return request;
}

void PageCloseRequest::on_page_ready(GObject* view, GAsyncResult* result, gpointer self) {
    auto* checked = page_checked(view, result, self);
    if (checked == nullptr) return;
    auto& request = *checked;
    // Also after a script error or a web process that is gone: WebKit then closes at once.
    // The answer comes later: "close" when the page agrees, a script dialog when it asks to stay.
    if (request.asking_) webkit_web_view_try_close(request.view_);
}

// WebKit also emits "close" when the page is late to answer try_close, without the page's word. A script sent
// after the close request runs in the web process after the page's beforeunload, so when its answer is back,
// any question the page asks has already arrived as a script dialog.
void PageCloseRequest::confirm_close() {
    check_page(on_close_confirmed);
}

void PageCloseRequest::on_close_confirmed(GObject* view, GAsyncResult* result, gpointer self) {
    auto* checked = page_checked(view, result, self);
    if (checked == nullptr) return;
    auto& request = *checked;
    // A script error or a web process that is gone leaves no page to lose.
    if (!request.asking_ || request.script_dialog_ != nullptr) return;
    request.stop_timer();
    request.asking_ = false;
    request.close_seen_ = false;
    const auto agreed = request.agreed_;
    agreed();
}

void PageCloseRequest::cancel_page_check() {
    if (cancellable_) g_cancellable_cancel(cancellable_.get());
    cancellable_.reset();
}

void PageCloseRequest::start_timer() {
    stop_timer();
    timer_ = g_timeout_add_full(G_PRIORITY_DEFAULT,
                                static_cast<guint>(std::chrono::milliseconds(PAGE_ANSWER_LIMIT).count()),
                                on_no_answer, this, nullptr);
}

void PageCloseRequest::release() {
    cancel_page_check();
    stop_timer();
    close_.disconnect();
    script_dialog_signal_.disconnect();
    if (script_dialog_ != nullptr) finish_dialog(false);
    asking_ = false;
    close_seen_ = false;
}

void PageCloseRequest::stop_timer() {
    if (timer_ != 0) g_source_remove(timer_);
    timer_ = 0;
}

// WebKit emits "close" for a page that agreed; a page's own window.close() is not a close request of ours.
void PageCloseRequest::on_close(WebKitWebView*, gpointer self) {
    auto& request = *static_cast<PageCloseRequest*>(self);
    if (!request.asking_) return;
    request.close_seen_ = true;
    // An open dialog means the page has asked: the user decides.
    if (request.script_dialog_ == nullptr && !request.cancellable_) request.confirm_close();
}

gboolean PageCloseRequest::on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
    if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
        return FALSE;
    auto& request = *static_cast<PageCloseRequest*>(self);
    if (request.script_dialog_ != nullptr) {
        webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
        return TRUE;
    }
    // The page has answered; from here on the user decides, however long that takes.
    request.stop_timer();
    request.cancel_page_check();
    request.script_dialog_.reset(webkit_script_dialog_ref(dialog));
    request.dialog_ = leave_dialog(request.window_);
    g_signal_connect(request.dialog_, "response", G_CALLBACK(on_dialog_response), self);
    gtk_window_present(GTK_WINDOW(request.dialog_));
    return TRUE;
}

void PageCloseRequest::on_dialog_response(GtkDialog*, gint response, gpointer self) {
    auto& request = *static_cast<PageCloseRequest*>(self);
    const bool leaving = response == leave;
    request.finish_dialog(leaving);
    // Leaving: WebKit goes on to emit "close", and the page has the same time as before to get there. WebKit
    // emits no second "close" when its own was early.
    if (leaving && request.asking_) {
        request.start_timer();
        if (request.close_seen_) request.confirm_close();
    }
    if (!leaving && request.asking_) {
        request.asking_ = false;
        request.close_seen_ = false;
        const auto stayed = request.stayed_;
        stayed();
    }
}

void PageCloseRequest::finish_dialog(bool leave) {
    GtkWidget* dialog = std::exchange(dialog_, nullptr);
    const ScriptDialogPtr script_dialog = std::move(script_dialog_);
    if (dialog != nullptr) {
        g_signal_handlers_disconnect_by_data(dialog, this);
        gtk_widget_destroy(dialog);
    }
    if (script_dialog != nullptr) {
        webkit_script_dialog_confirm_set_confirmed(script_dialog.get(), leave);
        webkit_script_dialog_close(script_dialog.get());
    }
}

gboolean PageCloseRequest::on_no_answer(gpointer self) {
    auto& request = *static_cast<PageCloseRequest*>(self);
    request.timer_ = 0;
    request.asking_ = false;
    request.close_seen_ = false;
    request.cancel_page_check();
    // A page stuck in a script would hold the web process and its pagehide for good.
    webkit_web_view_terminate_web_process(request.view_);
    const auto agreed = request.agreed_;
    agreed();
    return G_SOURCE_REMOVE;
}

}  // namespace toolkit::gtk
