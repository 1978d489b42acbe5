#pragma once
// The downloads of one window as rows in a strip below its web view: each shows its name and progress while
// it runs, with Cancel, then Open and Show in Folder once it is saved, or that it failed; a finished row can
// be removed, and Clear removes every finished row. The strip appears with the window's first download, goes
// with its last row, and never grows past a few rows: beyond them it scrolls, so a page's downloads never
// take the window's room.

#include <gtk/gtk.h>

#include <functional>
#include <list>
#include <string>
#include <string_view>

#include "toolkit/error.hpp"
#include "toolkit/gtk/support/gobject_ptr.hpp"
#include "toolkit/gtk/support/signal_connection.hpp"

namespace toolkit::gtk {

class DownloadStrip {
public:
    // Hands a file:// URI to the user's default handler.
    using Opener = std::function<Result<>(std::string_view uri)>;

    class Row {
    public:
        // `cancel` runs when the user cancels the running download; the strip then removes the row.
        Row(DownloadStrip& strip, const std::string& name, std::function<void()> cancel);
        Row(const Row&) = delete;
        Row& operator=(const Row&) = delete;
        ~Row();

        // `fraction` of the whole, 0 to 1.
        void progress(double fraction);
        // Saved at `path`: the row names the file as saved and offers Open and Show in Folder.
        void saved(const std::string& path);
        void failed(std::string_view why);

        bool finished() const noexcept { return finished_; }

    private:
        friend class DownloadStrip;
        static void on_open(GtkButton* button, gpointer self);
        static void on_show_in_folder(GtkButton* button, gpointer self);
        static void on_cancel(GtkButton* button, gpointer self);
        static void on_remove(GtkButton* button, gpointer self);
        void open(const std::string& path);
        void finish();

        DownloadStrip& strip_;
        std::function<void()> cancel_;
        bool finished_ = false;
        std::string file_;
        std::string folder_;
        GObjectPtr<GtkWidget> row_;
        GtkLabel* name_;
        GtkProgressBar* bar_;
        GtkLabel* status_;
        GtkWidget* open_button_;
        GtkWidget* folder_button_;
        GtkWidget* cancel_button_;
        GtkWidget* remove_button_;
        SignalConnection open_clicked_;
        SignalConnection folder_clicked_;
        SignalConnection cancel_clicked_;
        SignalConnection remove_clicked_;
    };

    DownloadStrip(GtkBox* content_box, Opener open);
    DownloadStrip(const DownloadStrip&) = delete;
    DownloadStrip& operator=(const DownloadStrip&) = delete;
    ~DownloadStrip();

    // A new row at the top of the strip; it lives until the user removes it, or cancels its download, or
    // remove() is called.
    Row& add(const std::string& name, std::function<void()> cancel);
    void remove(const Row& row);

private:
    static void on_clear(GtkButton* button, gpointer self);
    void build();
    // Shows Clear while a finished row exists, and the strip while any row does.
    void update();

    GtkBox* content_box_;
    Opener open_;
    GObjectPtr<GtkBox> strip_;
    GtkBox* rows_box_ = nullptr;
    GtkScrolledWindow* scroller_ = nullptr;
    GtkWidget* clear_button_ = nullptr;
    SignalConnection clear_clicked_;
    std::list<Row> rows_;
};

}  // namespace toolkit::gtk
