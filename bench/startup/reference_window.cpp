// The yardstick of the start-up benchmark: the least a GTK 3 + WebKitGTK 4.1 program does to show a URL.
// One window, one web view with the default web context, the URL from the command line; it prints nothing.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc != 2) return 2;

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // The shell's main window size, so both render the same page area.
    gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    GtkWidget* view = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);

    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
