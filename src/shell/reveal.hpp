#pragma once

#include "toolkit/app.hpp"
#include "toolkit/types.hpp"
#include "toolkit/window.hpp"
#include "url/url.hpp"

namespace shell {

// Shows and focuses `main`, then closes `splash`; a missing window is skipped. Keeps no record of having
// run and writes nothing, whatever fails. Main thread only.
void reveal_main_window(const toolkit::AppHandle& app);

// The page-load callback of `main`: a finished load of any document reveals it, a started one does nothing.
void reveal_on_page_load(toolkit::Window& window, toolkit::PageLoad kind, const url::Url& document);

}  // namespace shell
