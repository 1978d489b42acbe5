#pragma once

#include <functional>

#include "toolkit/app.hpp"
#include "toolkit/types.hpp"
#include "url/url.hpp"

namespace shell {

using NewWindowCallback = std::function<toolkit::NewWindowResponse(const url::Url& target,
                                                                   const toolkit::WindowFeatures& features)>;

// The new-window callback of `main`: hands the URL's full text to the system's default handler and
// refuses the window, whether or not the hand-off worked; a mail address goes as mailto_for_handoff leaves
// it. A failed hand-off writes one line. An address that is not for another program (see is_handoff_scheme)
// is handed to nothing, gets its own line and is answered `refuse`.
NewWindowCallback new_window_handoff(toolkit::AppHandle app);

}  // namespace shell
