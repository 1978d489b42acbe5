#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "toolkit/types.hpp"
#include "url/url.hpp"

namespace toolkit {

class Window;

// An app-relative path served by the local scheme from the packaged documents, e.g. "index.html".
struct PackagedPath {
    std::string path;
};

using Content = std::variant<PackagedPath, url::Url>;

// What went wrong with a remembered window state; the window opens as described either way.
enum class StateProblem : std::uint8_t { damaged, unreadable, unsaved };

// Keeps a window's size, position, maximised and full-screen state and page zoom from one launch to the next.
struct RememberedState {
    std::string name;  // one plain file-name segment, unique among the application's windows
    // Called on the main thread, once for each problem: a damaged state (then replaced), one that cannot
    // be read, one that cannot be saved.
    std::function<void(StateProblem problem, const std::string& description)> on_problem;
};

// A download that a page of the window is about to start.
struct DownloadRequest {
    url::Url source;  // what would be saved
    // The document that started it, in whichever frame: as much of its address as the engine tells (on
    // GTK its origin at least, unless the page sends no referrer); none when it is not known.
    std::optional<url::Url> page;
    bool user_acted = false;  // a click or key press came shortly before and has started no more than a
                              // few downloads yet (backend::DownloadsPerAction)
};

struct WindowDescription {
    std::string label;
    Content content = PackagedPath{"index.html"};
    std::string title;
    Size inner_size{800, 600};
    std::optional<Size> min_inner_size;
    bool centred = false;  // on the primary monitor
    bool resizable = true;
    bool decorations = true;
    bool transparent = false;  // RGBA visual and no background of the web view's own
    // The background for the appearance at creation, in place before the first load starts: the web engine
    // paints a page's first frames in the colour its view had then. Absent (or transparent): the engine's.
    std::function<Rgba(Appearance)> background_for_appearance;
    bool visible = true;
    // A primary-button press and drag anywhere in the window moves the window, for a frameless window whose
    // document is one drag region (web engines leave such regions to the embedder). The page does not get
    // those presses.
    bool drag_to_move = false;
    std::optional<std::string> document_start_script;  // main frame only
    // A packaged template (see recovery_document.hpp) shown, at the failed address, in place of
    // a main-frame load that could not reach its server, which is then retried by itself; and, with a Reload
    // button, when the web process ends twice within a minute (the first time, the page is reloaded).
    // Absent: the engine's own error pages, and no reload after a crash.
    std::optional<PackagedPath> recovery_page;

    // Absent: the window opens as described at every launch.
    std::optional<RememberedState> remembered_state;

    // Asked before each navigation; false cancels it. Absent: every navigation proceeds.
    std::function<bool(const url::Url& target)> on_navigation;
    // Asked for each new-window request, and for each navigation to an address the web view cannot show (a
    // mailto: link, say), which is then cancelled; no window is ever created by the toolkit. At most one
    // request per click or key press in the window reaches it; requests without one never do.
    std::function<NewWindowResponse(const url::Url& target, const WindowFeatures& features)> on_new_window;
    // Started when the main frame commits, finished when that document has loaded; a failed load reports no
    // finish, and the recovery page reports nothing.
    std::function<void(Window& window, PageLoad kind, const url::Url& document)> on_page_load;
    // Asked when a page wants to capture media; true grants it. `document` is the address of the main frame's
    // document. Absent: every capture request is denied.
    std::function<bool(const url::Url& document, const MediaRequest& what)> on_media_permission;
    // Told when a page asks to show notifications and is denied (it is not of an origin the builder allowed);
    // `document` is the address of the main frame's document. The answer is the toolkit's own.
    std::function<void(const url::Url& document)> on_notifications_denied;
    // Asked when a page reads the clipboard after a click or key press; true lets it. `document` is the
    // address of the document, in whichever frame, that got that click or key press. Absent: every read is
    // refused.
    std::function<bool(const url::Url& document)> on_clipboard_read;
    // Asked before a download starts; true lets the toolkit save it in the user's download folder and show it
    // in the window. Absent: every download is refused, and nothing reaches the disk.
    std::function<bool(const DownloadRequest& request)> on_download;
};

}  // namespace toolkit
