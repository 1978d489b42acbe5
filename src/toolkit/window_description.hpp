#pragma once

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

struct WindowDescription {
    std::string label;
    Content content = PackagedPath{"index.html"};
    std::string title;
    Size inner_size{800, 600};
    std::optional<Size> min_inner_size;
    bool centred = false;       // on the primary monitor
    bool resizable = true;
    bool decorations = true;
    bool transparent = false;   // RGBA visual and no background of the web view's own
    bool visible = true;
    // A primary-button press and drag anywhere in the window moves the window, for a frameless window whose
    // document is one drag region (web engines leave such regions to the embedder). The page does not get
    // those presses.
    bool drag_to_move = false;
    std::optional<std::string> document_start_script;  // main frame only

    // Asked before each navigation; false cancels it. Absent: every navigation proceeds.
    std::function<bool(const url::Url& target)> on_navigation;
    // Asked for each new-window request, and for each navigation to an address the web view cannot show (a
    // mailto: link, say), which is then cancelled; no window is ever created by the toolkit. At most one
    // request per click or key press in the window reaches it; requests without one never do.
    std::function<NewWindowResponse(const url::Url& target, const WindowFeatures& features)> on_new_window;
    // Started when the main frame commits, finished when that document has loaded; a failed load reports no finish.
    std::function<void(Window& window, PageLoad kind, const url::Url& document)> on_page_load;
    // Asked when a page wants to capture media; true grants it. `document` is the address of the main frame's
    // document. Absent: every capture request is denied.
    std::function<bool(const url::Url& document, const MediaRequest& what)> on_media_permission;
};

}  // namespace toolkit
