/*
 * Builds one row of widgets per download and takes it from running to saved or failed. add()
 * creates the strip on first use and appends a row, which the caller then updates through
 * progress(), saved() or failed(). A saved row keeps its file and folder paths, and its two
 * buttons turn them into file URIs for the opener that the rows share.
 */
#include "toolkit/gtk/download_strip.hpp"

#include <glib.h>

#include <utility>

namespace toolkit::gtk {
namespace {

constexpr int spacing = 6;

// Gives an empty string when GLib cannot convert the path, as with a relative one; Row::open()
// reports that as an error.
std::string file_uri(const std::string& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string text = uri != nullptr ? uri : "";
    g_free(uri);
    return text;
}

// Labels take UTF-8 only; a path in another encoding still shows, with its odd bytes replaced.
std::string displayable(std::string_view text) {
    // The length is passed because a string_view need not end in a null byte.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string shown = valid;
    g_free(valid);
    return shown;
}

}  // namespace

DownloadStrip::Row::Row(GtkBox* strip, const std::string& name, Opener& open) : open_(open) {
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, spacing);
    name_ = GTK_LABEL(gtk_label_new(displayable(name).c_str()));
    gtk_label_set_ellipsize(name_, PANGO_ELLIPSIZE_MIDDLE);
    gtk_label_set_xalign(name_, 0);
    bar_ = GTK_PROGRESS_BAR(gtk_progress_bar_new());
    gtk_widget_set_valign(GTK_WIDGET(bar_), GTK_ALIGN_CENTER);
    gtk_widget_set_size_request(GTK_WIDGET(bar_), 160, -1);
    status_ = GTK_LABEL(gtk_label_new("Downloading"));
    open_button_ = gtk_button_new_with_label("Open");
    folder_button_ = gtk_button_new_with_label("Show in Folder");
    gtk_box_pack_start(GTK_BOX(row), GTK_WIDGET(name_), TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(row), GTK_WIDGET(bar_), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), GTK_WIDGET(status_), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), open_button_, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), folder_button_, FALSE, FALSE, 0);
    gtk_widget_show_all(row);
    // show_all has just shown the whole row, so the buttons that need a saved file are hidden
    // again until saved().
    gtk_widget_hide(open_button_);
    gtk_widget_hide(folder_button_);
    gtk_box_pack_start(strip, row, FALSE, FALSE, 0);
    // The handlers get this row's address, so the row must stay where it was built.
    open_clicked_ = SignalConnection(open_button_, "clicked", G_CALLBACK(on_open), this);
    folder_clicked_ = SignalConnection(folder_button_, "clicked", G_CALLBACK(on_show_in_folder), this);
}

void DownloadStrip::Row::progress(double fraction) {
    // Clamped, so a fraction of 1.2 fills the bar and -0.1 empties it.
    gtk_progress_bar_set_fraction(bar_, fraction < 0 ? 0 : fraction > 1 ? 1 : fraction);
}

void DownloadStrip::Row::saved(const std::string& path) {
    file_ = path;
    const std::size_t slash = path.rfind('/');
    // For /home/a/x.pdf the folder is /home/a and the label x.pdf; for /x.pdf the slash is at 0
    // and the cut would be empty, so the root is named.
    folder_ = slash == 0 ? "/" : path.substr(0, slash);
    gtk_label_set_text(name_, displayable(path.substr(slash + 1)).c_str());
    gtk_progress_bar_set_fraction(bar_, 1);
    gtk_widget_hide(GTK_WIDGET(bar_));
    gtk_label_set_text(status_, "Saved");
    gtk_widget_show(open_button_);
    gtk_widget_show(folder_button_);
}

void DownloadStrip::Row::failed(std::string_view why) {
    gtk_widget_hide(GTK_WIDGET(bar_));
    gtk_label_set_text(status_, "Failed");
    gtk_widget_set_tooltip_text(GTK_WIDGET(status_), displayable(why).c_str());
}

void DownloadStrip::Row::on_open(GtkButton*, gpointer self) {
    auto& row = *static_cast<Row*>(self);
    row.open(row.file_);
}

void DownloadStrip::Row::on_show_in_folder(GtkButton*, gpointer self) {
    auto& row = *static_cast<Row*>(self);
    row.open(row.folder_);
}

void DownloadStrip::Row::open(const std::string& path) {
    const std::string uri = file_uri(path);
    auto opened = uri.empty() ? fail("the path cannot be written as a file URI") : open_(uri);
    // A failure leaves the row as it is and shows only as a tooltip on the status label.
    if (!opened)
        gtk_widget_set_tooltip_text(GTK_WIDGET(status_), displayable(opened.error().describe()).c_str());
}

DownloadStrip::DownloadStrip(GtkBox* content_box, Opener open)
    : content_box_(content_box), open_(std::move(open)) {}

DownloadStrip::Row& DownloadStrip::add(const std::string& name) {
    if (!strip_) {
        strip_ = GObjectPtr<GtkBox>::adopt(GTK_BOX(gtk_box_new(GTK_ORIENTATION_VERTICAL, spacing)));
        gtk_container_set_border_width(GTK_CONTAINER(strip_.get()), spacing);
        // Packed at the end and moved first among the end-packed children: below the web view.
        gtk_box_pack_end(content_box_, GTK_WIDGET(strip_.get()), FALSE, FALSE, 0);
        gtk_box_reorder_child(content_box_, GTK_WIDGET(strip_.get()), 0);
        gtk_widget_show(GTK_WIDGET(strip_.get()));
    }
    // A list does not move its elements, so the returned reference and the pointers held by the
    // click handlers stay valid as rows are added.
    return rows_.emplace_back(strip_.get(), name, open_);
}

}  // namespace toolkit::gtk
