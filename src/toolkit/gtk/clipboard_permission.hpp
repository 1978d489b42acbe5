#pragma once
// Clipboard reads of a web view's pages (the Async Clipboard API), which WebKit only lets a page ask for
// while it handles a click or key press, and refuses unless someone answers.

#include <webkit2/webkit2.h>

#include <functional>

#include "url/url.hpp"

namespace toolkit::gtk {

using ClipboardReadCallback = std::function<bool(const url::Url& document)>;

// Answers each clipboard-read request of the view by asking `decide` with the main frame's document; any
// request it does not grant, and every request when it is empty, is refused. It lives as long as the view.
void answer_clipboard_reads(WebKitWebView* view, ClipboardReadCallback decide);

}  // namespace toolkit::gtk
