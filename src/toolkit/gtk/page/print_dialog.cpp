/*
 * Opens a window's print dialog and, once the user confirms, copies its choices into the WebKit
 * operation and starts printing. The open dialog is recorded as data on the window, which is how a
 * second request finds it and presents it instead of making another. A heap-allocated job keeps
 * the operation and the window alive for the dialog's signal handlers. Whether the user answers or
 * the window goes away, the dialog's destruction clears the record and then frees the job.
 */
#include "toolkit/gtk/page/print_dialog.hpp"

#include <gtk/gtkunixprint.h>

#include "toolkit/gtk/support/gobject_ptr.hpp"

namespace toolkit::gtk {
namespace {

// The window's open dialog, kept on the window itself: one per window whoever asks.
constexpr const char* OPEN_DIALOG_KEY = "marbleck-print-dialog";

// What the page can print itself: WebKit lays out the pages, GTK only passes the settings on.
constexpr GtkPrintCapabilities PAGE_CAPABILITIES = static_cast<GtkPrintCapabilities>(
    GTK_PRINT_CAPABILITY_NUMBER_UP | GTK_PRINT_CAPABILITY_NUMBER_UP_LAYOUT | GTK_PRINT_CAPABILITY_PAGE_SET |
    GTK_PRINT_CAPABILITY_REVERSE | GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_COLLATE |
    GTK_PRINT_CAPABILITY_SCALE);

// Shared by both signal handlers of one dialog. Its references keep the operation usable until the
// response and the window valid while on_destroy clears the record.
struct PrintJob {
    GObjectPtr<WebKitPrintOperation> operation;
    GObjectPtr<GtkWindow> window;
};

// Must run while the dialog still exists, since the settings, printer and page setup are all read
// from it.
void print_with_the_chosen_settings(GtkPrintUnixDialog* dialog, WebKitPrintOperation* operation) {
    auto settings = GObjectPtr<GtkPrintSettings>::adopt(gtk_print_unix_dialog_get_settings(dialog));
    if (GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog))
        gtk_print_settings_set_printer(settings.get(), gtk_printer_get_name(printer));
    webkit_print_operation_set_print_settings(operation, settings.get());
    webkit_print_operation_set_page_setup(operation, gtk_print_unix_dialog_get_page_setup(dialog));
    // Printing goes on after the dialog; the operation is let go once it is done.
    g_object_ref(operation);
    // Connected before printing starts, so the signal cannot be missed and the extra reference is
    // given back.
    g_signal_connect(operation, "finished",
                     G_CALLBACK(+[](WebKitPrintOperation* done, gpointer) { g_object_unref(done); }),
                     nullptr);
    webkit_print_operation_print(operation);
}

// Any response but OK closes the dialog without printing. Destroying it comes last because that
// also frees the job behind `data`.
void on_response(GtkDialog* dialog, gint response, gpointer data) {
    if (response == GTK_RESPONSE_OK) {
        print_with_the_chosen_settings(GTK_PRINT_UNIX_DIALOG(dialog),
                                       static_cast<PrintJob*>(data)->operation.get());
    }
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

// Without this the window would keep a dangling pointer, and the next request would present a
// destroyed dialog.
void on_destroy(GtkWidget*, gpointer data) {
    auto* job = static_cast<PrintJob*>(data);
    g_object_set_data(G_OBJECT(job->window.get()), OPEN_DIALOG_KEY, nullptr);
}

}  // namespace

bool has_print_dialog(GtkWindow* window) {
    return g_object_get_data(G_OBJECT(window), OPEN_DIALOG_KEY) != nullptr;
}

void open_print_dialog(WebKitPrintOperation* operation, GtkWindow* window) {
    if (auto* open = static_cast<GtkWindow*>(g_object_get_data(G_OBJECT(window), OPEN_DIALOG_KEY))) {
        gtk_window_present(open);
        return;
    }
    GtkWidget* dialog = gtk_print_unix_dialog_new(nullptr, window);
    auto* print_dialog = GTK_PRINT_UNIX_DIALOG(dialog);
    gtk_print_unix_dialog_set_manual_capabilities(print_dialog, PAGE_CAPABILITIES);
    gtk_print_unix_dialog_set_embed_page_setup(print_dialog, TRUE);
    // Settings the operation already carries fill the dialog; with null it keeps its own defaults.
    if (GtkPrintSettings* settings = webkit_print_operation_get_print_settings(operation))
        gtk_print_unix_dialog_set_settings(print_dialog, settings);
    if (GtkPageSetup* setup = webkit_print_operation_get_page_setup(operation))
        gtk_print_unix_dialog_set_page_setup(print_dialog, setup);
    gtk_window_set_modal(GTK_WINDOW(dialog), FALSE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
    // The window's accelerators work here too: Quit above all.
    for (GSList* group = gtk_accel_groups_from_object(G_OBJECT(window)); group != nullptr;
         group = group->next)
        gtk_window_add_accel_group(GTK_WINDOW(dialog), GTK_ACCEL_GROUP(group->data));

    auto* job = new PrintJob{GObjectPtr<WebKitPrintOperation>::retain(operation),
                             GObjectPtr<GtkWindow>::retain(window)};
    // No destroy notifier here: the job is shared with the "destroy" connection below, which alone
    // deletes it. A second notifier would free it twice.
    g_signal_connect_data(dialog, "response", G_CALLBACK(on_response), job, nullptr, GConnectFlags{});
    g_signal_connect_data(
        dialog, "destroy", G_CALLBACK(on_destroy), job,
        [](gpointer data, GClosure*) { delete static_cast<PrintJob*>(data); }, GConnectFlags{});
    // A plain pointer without a reference; on_destroy resets it.
    g_object_set_data(G_OBJECT(window), OPEN_DIALOG_KEY, dialog);
    gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace toolkit::gtk
