#pragma once
// The downloads of one window as rows in a strip below its web view: each shows its name and progress while
// it runs, then Open and Show in Folder once it is saved, or that it failed. The strip appears with the
// window's first download.

#include <gtk/gtk.h>

#include <functional>
#include <list>
#include <string>
#include <string_view>

#include "toolkit/error.hpp"
#include "toolkit/gtk/gobject_ptr.hpp"
#include "toolkit/gtk/signal_connection.hpp"

namespace toolkit::gtk {

class DownloadStrip {
public:
    // Hands a file:// URI to the user's default handler.
    using Opener = std::function<Result<>(std::string_view uri)>;

    class Row {
    public:
        Row(GtkBox* strip, const std::string& name, Opener& open);
        Row(const Row&) = delete;
        Row& operator=(const Row&) = delete;

        // `fraction` of the whole, 0 to 1.
        void progress(double fraction);
        // Saved at `path`: the row names the file as saved and offers Open and Show in Folder.
        void saved(const std::string& path);
        void failed(std::string_view why);

    private:
        static void on_open(GtkButton* button, gpointer self);
        static void on_show_in_folder(GtkButton* button, gpointer self);
        void open(const std::string& path);

        Opener& open_;
        std::string file_;
        std::string folder_;
        GtkLabel* name_;
        GtkProgressBar* bar_;
        GtkLabel* status_;
        GtkWidget* open_button_;
        GtkWidget* folder_button_;
        SignalConnection open_clicked_;
        SignalConnection folder_clicked_;
    };

    DownloadStrip(GtkBox* content_box, Opener open);
    DownloadStrip(const DownloadStrip&) = delete;
    DownloadStrip& operator=(const DownloadStrip&) = delete;

    // A new row at the bottom of the strip; it lives as long as the strip.
    Row& add(const std::string& name);

private:
    GtkBox* content_box_;
    Opener open_;
    GObjectPtr<GtkBox> strip_;
    std::list<Row> rows_;
};

}  // namespace toolkit::gtk
