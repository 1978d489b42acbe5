#include "toolkit/gtk/downloads/downloads.hpp"

#include <libsoup/soup.h>

#include <chrono>
#include <string>
#include <utility>

#include "toolkit/backend/downloads/download_folder.hpp"
#include "toolkit/backend/downloads/download_name.hpp"
#include "toolkit/backend/downloads/stale_partials.hpp"

namespace toolkit::gtk {
namespace {

// WebKit writes the bytes into "<destination>.wkdownload" and renames that over the destination at the end.
constexpr std::string_view engine_suffix = ".wkdownload";

std::optional<url::Url> parse_uri(const char* uri) {
    auto parsed = url::parse(uri != nullptr ? uri : "");
    if (!parsed) return std::nullopt;
    return std::move(parsed).value();
}

std::optional<std::string> download_folder() {
    const char* configured = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    const char* home = g_get_home_dir();
    return backend::download_folder(
        configured != nullptr ? std::optional<std::string_view>(configured) : std::nullopt,
        home != nullptr ? home : "");
}

base::Expected<std::string, std::string> folder_for_downloads() {
    auto folder = download_folder();
    if (!folder)
        return base::Unexpected<std::string>{"there is no download folder: the home folder is not known"};
    if (auto made = backend::make_download_folder(*folder); !made)
        return base::forward_error(std::move(made));
    return *folder;
}

// WebKitGTK tells neither the frame nor the document that started a download; the request's Referer names
// that document (a link's, a form's, the one that set a frame's address), not the main frame's. The engine
// sets it and a page can only shorten it (to its origin, or to nothing, when none is judged).
std::optional<url::Url> initiator(WebKitURIRequest* request) {
    SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request);
    const char* referer = headers != nullptr ? soup_message_headers_get_one(headers, "Referer") : nullptr;
    if (referer == nullptr) return std::nullopt;
    return parse_uri(referer);
}

// libsoup hands WebKit the decoded body, so a Content-Length counts other bytes when the body was encoded.
bool arrived_whole(WebKitDownload* download) {
    WebKitURIResponse* response = webkit_download_get_response(download);
    if (response == nullptr) return true;
    const guint64 announced = webkit_uri_response_get_content_length(response);
    if (announced == 0) return true;
    SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
    const char* encoding =
        headers != nullptr ? soup_message_headers_get_one(headers, "Content-Encoding") : nullptr;
    if (encoding != nullptr && g_ascii_strcasecmp(encoding, "identity") != 0) return true;
    return webkit_download_get_received_data_length(download) == announced;
}

// The user's own request, from the strip's buttons: the one place where the toolkit opens a file:// URI.
DownloadStrip::Opener opener_of(std::weak_ptr<AppBackend> app) {
    return [app = std::move(app)](std::string_view uri) -> Result<> {
        auto running = app.lock();
        if (!running) return toolkit::fail("the application has ended");
        return AppHandle(std::move(running)).open_url_externally(uri);
    };
}

}  // namespace

void sweep_stale_downloads_when_idle() {
    g_idle_add_full(
        G_PRIORITY_LOW,
        [](gpointer) -> gboolean {
            if (auto folder = download_folder())
                backend::sweep_stale_partials(*folder, std::chrono::system_clock::now());
            return G_SOURCE_REMOVE;
        },
        nullptr, nullptr);
}

Downloads::Downloads(WebKitWebContext* context, WebKitWebView* view, GtkBox* content_box, Callback callback,
                     const backend::UserActivity& activity, std::weak_ptr<AppBackend> app)
    : view_(view),
      callback_(std::move(callback)),
      activity_(activity),
      strip_(content_box, opener_of(std::move(app))),
      download_started_(context, "download-started", G_CALLBACK(on_download_started), this) {}

Downloads::~Downloads() {
    release();
}

void Downloads::release() {
    download_started_.disconnect();
    for (auto& transfer : transfers_) {
        transfer.decide_destination.disconnect();
        transfer.received_data.disconnect();
        transfer.failed_signal.disconnect();
        transfer.finished.disconnect();
        webkit_download_cancel(transfer.download.get());
    }
    // Each partial file goes with its transfer.
    transfers_.clear();
    callback_ = nullptr;
}

void Downloads::on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer self) {
    auto& downloads = *static_cast<Downloads*>(self);
    if (webkit_download_get_web_view(download) != downloads.view_) return;
    Transfer& transfer = downloads.transfers_.emplace_back(downloads, download, downloads.allowed(download));
    // Handled even for a refused download: without a handler, WebKit would pick a destination of its own.
    transfer.decide_destination =
        SignalConnection(download, "decide-destination", G_CALLBACK(on_decide_destination), &transfer);
    transfer.failed_signal = SignalConnection(download, "failed", G_CALLBACK(on_failed), &transfer);
    transfer.finished = SignalConnection(download, "finished", G_CALLBACK(on_finished), &transfer);
    if (transfer.allowed) {
        transfer.received_data =
            SignalConnection(download, "received-data", G_CALLBACK(on_received_data), &transfer);
    } else {
        webkit_download_cancel(download);
    }
}

bool Downloads::allowed(WebKitDownload* download) {
    if (!callback_) return false;
    WebKitURIRequest* asked = webkit_download_get_request(download);
    auto source = parse_uri(webkit_uri_request_get_uri(asked));
    if (!source) return false;
    const DownloadRequest request{std::move(*source), initiator(asked),
                                  per_action_.take(activity_, backend::UserActivity::Clock::now())};
    const auto callback = callback_;
    return callback(request);
}

// Returning TRUE without a destination holds the download until it is cancelled, so WebKit never chooses
// one itself.
gboolean Downloads::on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer data) {
    auto& transfer = *static_cast<Transfer*>(data);
    if (!transfer.allowed || !transfer.owner.choose_destination(transfer, suggested))
        webkit_download_cancel(download);
    return TRUE;
}

bool Downloads::choose_destination(Transfer& transfer, const char* suggested) {
    auto folder = folder_for_downloads();
    const std::size_t limit = folder ? backend::file_name_limit(*folder) : 255;
    const std::string name = backend::download_file_name(suggested != nullptr ? suggested : "", limit);
    transfer.row = &strip_.add(name, [this, &transfer] { cancel(transfer); });
    if (!folder) {
        fail(transfer, folder.error());
        return false;
    }
    auto partial = backend::PartialDownload::create(*folder, name, limit);
    if (!partial) {
        fail(transfer, partial.error());
        return false;
    }
    transfer.partial = std::move(partial).value();
    transfer.partial->add_companion(transfer.partial->path() + std::string(engine_suffix));
    // The destination exists, made by us: WebKit must write over it, and writes nowhere else.
    webkit_download_set_allow_overwrite(transfer.download.get(), TRUE);
    webkit_download_set_destination(transfer.download.get(), transfer.partial->path().c_str());
    return true;
}

void Downloads::on_received_data(WebKitDownload* download, guint64, gpointer data) {
    auto& transfer = *static_cast<Transfer*>(data);
    if (transfer.row != nullptr) transfer.row->progress(webkit_download_get_estimated_progress(download));
}

void Downloads::on_failed(WebKitDownload*, GError* error, gpointer data) {
    auto& transfer = *static_cast<Transfer*>(data);
    if (!transfer.allowed || transfer.failed) return;
    transfer.owner.fail(transfer, error != nullptr ? error->message : "the download failed");
}

void Downloads::on_finished(WebKitDownload* download, gpointer data) {
    auto& transfer = *static_cast<Transfer*>(data);
    if (transfer.allowed && !transfer.failed && transfer.partial) {
        // WebKit reports a body that the server cut short as finished.
        if (!arrived_whole(download)) {
            transfer.owner.fail(transfer, "the connection ended before the whole file arrived");
        } else if (auto saved = transfer.partial->finish(); !saved) {
            transfer.owner.fail(transfer, saved.error());
        } else if (transfer.row != nullptr) {
            std::exchange(transfer.row, nullptr)->saved(*saved);
        }
    }
    transfer.owner.forget(transfer);
}

void Downloads::fail(Transfer& transfer, std::string_view why) {
    transfer.failed = true;
    if (transfer.partial) transfer.partial->discard();
    if (transfer.row != nullptr) std::exchange(transfer.row, nullptr)->failed(why);
}

void Downloads::cancel(Transfer& transfer) {
    transfer.row = nullptr;
    transfer.failed = true;
    // Held here: cancelling may finish the transfer, and so forget it, at once.
    const auto partial = std::move(transfer.partial);
    webkit_download_cancel(transfer.download.get());
    if (partial) partial->discard();
}

void Downloads::forget(Transfer& transfer) {
    transfers_.remove_if([&](const Transfer& candidate) { return &candidate == &transfer; });
}

}  // namespace toolkit::gtk
