/*
 * Keeps a window's download rows in a scrolled list and takes each from running to finished to
 * removed. add() builds the strip on first use and puts the new row on top; the caller reports
 * through progress() and then saved() or failed(), which both end in finish(). Rows leave through
 * Cancel, Remove, Clear or remove(), and destroying a Row destroys its widgets. Adding, removing,
 * clearing and finishing each call update(), which works out from the list alone what is visible.
 */
#include "toolkit/gtk/downloads/download_strip.hpp"

#include <glib.h>

#include <algorithm>
#include <utility>

namespace toolkit::gtk {
namespace {

constexpr int spacing = 6;
// How many rows the strip shows before it scrolls.
constexpr int rows_shown = 3;

std::string file_uri(const std::string& path) {
    // g_autofree releases the buffer on return, after the text has been copied into the result. A
    // null, as for a relative path, becomes an empty string that open() reports.
    g_autofree gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    return uri != nullptr ? uri : "";
}

// Labels take UTF-8 only; a path in another encoding still shows, with its odd bytes replaced.
std::string displayable(std::string_view text) {
    g_autofree gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    return valid;
}

}  // namespace

// Needs the strip built already, since the row packs itself into rows_box_. Its address goes to
// the four click handlers, so a row must not move.
DownloadStrip::Row::Row(DownloadStrip& strip, const std::string& name, std::function<void()> cancel)
    : strip_(strip), cancel_(std::move(cancel)) {
    // Our own reference: the row may outlive its window's widgets, which the window destroys.
    row_ = GObjectPtr<GtkWidget>::adopt(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, spacing));
    name_ = GTK_LABEL(gtk_label_new(displayable(name).c_str()));
    gtk_label_set_ellipsize(name_, PANGO_ELLIPSIZE_MIDDLE);
    gtk_label_set_xalign(name_, 0);
    bar_ = GTK_PROGRESS_BAR(gtk_progress_bar_new());
    gtk_widget_set_valign(GTK_WIDGET(bar_), GTK_ALIGN_CENTER);
    gtk_widget_set_size_request(GTK_WIDGET(bar_), 160, -1);
    status_ = GTK_LABEL(gtk_label_new("Downloading"));
    open_button_ = gtk_button_new_with_label("Open");
    folder_button_ = gtk_button_new_with_label("Show in Folder");
    cancel_button_ = gtk_button_new_with_label("Cancel");
    remove_button_ = gtk_button_new_with_label("Remove");
    gtk_box_pack_start(GTK_BOX(row_.get()), GTK_WIDGET(name_), TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(row_.get()), GTK_WIDGET(bar_), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row_.get()), GTK_WIDGET(status_), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row_.get()), open_button_, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row_.get()), folder_button_, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row_.get()), cancel_button_, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row_.get()), remove_button_, FALSE, FALSE, 0);
    gtk_widget_show_all(row_.get());
    // A running row offers only Cancel; finish() swaps it for Remove, and saved() adds the other
    // two.
    gtk_widget_hide(open_button_);
    gtk_widget_hide(folder_button_);
    gtk_widget_hide(remove_button_);
    // The newest first, where the strip shows it without scrolling.
    gtk_box_pack_start(strip_.rows_box_, row_.get(), FALSE, FALSE, 0);
    gtk_box_reorder_child(strip_.rows_box_, row_.get(), 0);
    open_clicked_ = SignalConnection(open_button_, "clicked", G_CALLBACK(on_open), this);
    folder_clicked_ = SignalConnection(folder_button_, "clicked", G_CALLBACK(on_show_in_folder), this);
    cancel_clicked_ = SignalConnection(cancel_button_, "clicked", G_CALLBACK(on_cancel), this);
    remove_clicked_ = SignalConnection(remove_button_, "clicked", G_CALLBACK(on_remove), this);
}

DownloadStrip::Row::~Row() {
    // Takes the row out of the strip's box; dropping row_ alone would leave it there, since the
    // box holds a reference too.
    gtk_widget_destroy(row_.get());
}

void DownloadStrip::Row::progress(double fraction) {
    gtk_progress_bar_set_fraction(bar_, fraction < 0 ? 0 : fraction > 1 ? 1 : fraction);
}

void DownloadStrip::Row::saved(const std::string& path) {
    file_ = path;
    const std::size_t slash = path.rfind('/');
    // With /srv/get/a.zip the last slash is at 8, giving the folder /srv/get and the label a.zip.
    // With /a.zip it is at 0, where the cut would be empty, so the root stands in.
    folder_ = slash == 0 ? "/" : path.substr(0, slash);
    gtk_label_set_text(name_, displayable(path.substr(slash + 1)).c_str());
    gtk_progress_bar_set_fraction(bar_, 1);
    gtk_label_set_text(status_, "Saved");
    gtk_widget_show(open_button_);
    gtk_widget_show(folder_button_);
    finish();
}

void DownloadStrip::Row::failed(std::string_view why) {
    gtk_label_set_text(status_, "Failed");
    gtk_widget_set_tooltip_text(GTK_WIDGET(status_), displayable(why).c_str());
    finish();
}

void DownloadStrip::Row::finish() {
    // Set before update(), which reads it to decide whether Clear shows.
    finished_ = true;
    // A finished download cannot be cancelled, so the callback and whatever it captured are let
    // go.
    cancel_ = nullptr;
    gtk_widget_hide(GTK_WIDGET(bar_));
    gtk_widget_hide(cancel_button_);
    gtk_widget_show(remove_button_);
    strip_.update();
}

void DownloadStrip::Row::on_open(GtkButton*, gpointer self) {
    auto& row = *static_cast<Row*>(self);
    row.open(row.file_);
}

void DownloadStrip::Row::on_show_in_folder(GtkButton*, gpointer self) {
    auto& row = *static_cast<Row*>(self);
    row.open(row.folder_);
}

// Each of these ends with the row gone: nothing may touch it after.
void DownloadStrip::Row::on_cancel(GtkButton*, gpointer self) {
    auto& row = *static_cast<Row*>(self);
    if (row.finished_) return;
    // Moved out first because remove() destroys the row and its members; the callback then runs
    // from this local, with the row already gone from the strip.
    const auto cancel = std::move(row.cancel_);
    row.strip_.remove(row);
    if (cancel) cancel();
}

void DownloadStrip::Row::on_remove(GtkButton*, gpointer self) {
    auto& row = *static_cast<Row*>(self);
    if (row.finished_) row.strip_.remove(row);
}

void DownloadStrip::Row::open(const std::string& path) {
    const std::string uri = file_uri(path);
    auto opened = uri.empty() ? fail("the path cannot be written as a file URI") : strip_.open_(uri);
    if (!opened)
        gtk_widget_set_tooltip_text(GTK_WIDGET(status_), displayable(opened.error().describe()).c_str());
}

DownloadStrip::DownloadStrip(GtkBox* content_box, Opener open)
    : content_box_(content_box), open_(std::move(open)) {}

DownloadStrip::~DownloadStrip() {
    rows_.clear();
}

void DownloadStrip::build() {
    strip_ = GObjectPtr<GtkBox>::adopt(GTK_BOX(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, spacing)));
    gtk_container_set_border_width(GTK_CONTAINER(strip_.get()), spacing);
    scroller_ = GTK_SCROLLED_WINDOW(gtk_scrolled_window_new(nullptr, nullptr));
    // Never scrolls sideways, as long names are ellipsized; the vertical bar comes only when the
    // rows pass the maximum height that add() sets.
    gtk_scrolled_window_set_policy(scroller_, GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    // As tall as its rows up to the bound, so that one download takes one row's room.
    gtk_scrolled_window_set_propagate_natural_height(scroller_, TRUE);
    rows_box_ = GTK_BOX(gtk_box_new(GTK_ORIENTATION_VERTICAL, spacing));
    // A plain box cannot scroll by itself, so GTK wraps it in a viewport here.
    gtk_container_add(GTK_CONTAINER(scroller_), GTK_WIDGET(rows_box_));
    clear_button_ = gtk_button_new_with_label("Clear");
    gtk_widget_set_valign(clear_button_, GTK_ALIGN_START);
    gtk_widget_set_tooltip_text(clear_button_, "Remove the finished downloads from the list");
    gtk_box_pack_start(strip_.get(), GTK_WIDGET(scroller_), TRUE, TRUE, 0);
    gtk_box_pack_start(strip_.get(), clear_button_, FALSE, FALSE, 0);
    clear_clicked_ = SignalConnection(clear_button_, "clicked", G_CALLBACK(on_clear), this);
    gtk_widget_show_all(GTK_WIDGET(strip_.get()));
    // Packed at the end and moved first among the end-packed children: below the web view.
    gtk_box_pack_end(content_box_, GTK_WIDGET(strip_.get()), FALSE, FALSE, 0);
    gtk_box_reorder_child(content_box_, GTK_WIDGET(strip_.get()), 0);
}

DownloadStrip::Row& DownloadStrip::add(const std::string& name, std::function<void()> cancel) {
    if (!strip_) build();
    Row& row = rows_.emplace_back(*this, name, std::move(cancel));
    // Also true when a row is added after the list had emptied, so the bound is measured afresh
    // then.
    if (rows_.size() == 1) {
        // The bound follows the theme's row height, taken from the first row.
        int natural = 0;
        gtk_widget_get_preferred_height(row.row_.get(), nullptr, &natural);
        // Three rows and the two gaps between them: a natural height of 34 gives 3 * 34 + 2 * 6 =
        // 114.
        gtk_scrolled_window_set_max_content_height(scroller_,
                                                   rows_shown * natural + (rows_shown - 1) * spacing);
    }
    update();
    return row;
}

void DownloadStrip::remove(const Row& row) {
    // Matched by address, as two downloads may share a name.
    rows_.remove_if([&](const Row& candidate) { return &candidate == &row; });
    update();
}

void DownloadStrip::on_clear(GtkButton*, gpointer self) {
    auto& strip = *static_cast<DownloadStrip*>(self);
    // Running rows stay, so Clear does not cancel a download.
    strip.rows_.remove_if([](const Row& row) { return row.finished(); });
    strip.update();
}

void DownloadStrip::update() {
    // remove() may come before the first add(), when there are no widgets yet.
    if (!strip_) return;
    gtk_widget_set_visible(GTK_WIDGET(strip_.get()), !rows_.empty());
    gtk_widget_set_visible(clear_button_, std::any_of(rows_.begin(), rows_.end(),
                                                      [](const Row& row) { return row.finished(); }));
}

}  // namespace toolkit::gtk
