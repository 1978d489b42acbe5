#pragma once
// The downloads of one web view, saved by the toolkit itself and never by WebKit's defaults: WebKit left to
// itself writes into the download folder under the suggested name, and when that name exists it fails and
// then removes the existing file. Here WebKit only ever writes into a partial file that this object created
// (see partial_download.hpp), which becomes the saved file when every byte has arrived.

#include <webkit2/webkit2.h>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/app.hpp"
#include "toolkit/backend/downloads/downloads_per_action.hpp"
#include "toolkit/backend/downloads/partial_download.hpp"
#include "toolkit/backend/user_activity/user_activity.hpp"
#include "toolkit/gtk/downloads/download_strip.hpp"
#include "toolkit/gtk/support/gobject_ptr.hpp"
#include "toolkit/gtk/support/signal_connection.hpp"
#include "toolkit/window_description.hpp"

namespace toolkit::gtk {

// Removes what downloads of an earlier run, killed midway, left in the download folder (see
// stale_partials.hpp); queued at low priority, after the first window's work.
void sweep_stale_downloads_when_idle();

class Downloads {
public:
    using Callback = std::function<bool(const DownloadRequest& request)>;

    // Takes the downloads that `context` starts for `view`; a saved file opens through `app`'s external
    // opener. `activity` must outlive this object.
    Downloads(WebKitWebContext* context, WebKitWebView* view, GtkBox* content_box, Callback callback,
              const backend::UserActivity& activity, std::weak_ptr<AppBackend> app);
    Downloads(const Downloads&) = delete;
    Downloads& operator=(const Downloads&) = delete;
    ~Downloads();

    // For a window that is being destroyed: cancels what still runs, removes its partial files, disconnects.
    void release();

private:
    struct Transfer {
        Transfer(Downloads& owner, WebKitDownload* download, bool allowed)
            : owner(owner), download(GObjectPtr<WebKitDownload>::retain(download)), allowed(allowed) {}

        Downloads& owner;
        GObjectPtr<WebKitDownload> download;
        bool allowed = false;
        bool failed = false;
        std::unique_ptr<backend::PartialDownload> partial;
        DownloadStrip::Row* row = nullptr;  // while it runs; a finished row is the user's to remove
        SignalConnection decide_destination;
        SignalConnection received_data;
        SignalConnection failed_signal;
        SignalConnection finished;
    };

    static void on_download_started(WebKitWebContext* context, WebKitDownload* download, gpointer self);
    static gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer transfer);
    static void on_received_data(WebKitDownload* download, guint64 length, gpointer transfer);
    static void on_failed(WebKitDownload* download, GError* error, gpointer transfer);
    static void on_finished(WebKitDownload* download, gpointer transfer);

    bool allowed(WebKitDownload* download);
    bool choose_destination(Transfer& transfer, const char* suggested);
    void fail(Transfer& transfer, std::string_view why);
    // The user cancelled it from its row, which the strip has removed.
    void cancel(Transfer& transfer);
    void forget(Transfer& transfer);

    WebKitWebView* view_;
    Callback callback_;
    const backend::UserActivity& activity_;
    backend::DownloadsPerAction per_action_;
    DownloadStrip strip_;
    std::list<Transfer> transfers_;
    SignalConnection download_started_;
};

}  // namespace toolkit::gtk
