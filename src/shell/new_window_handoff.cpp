/*
 * Answers new-window requests without opening a window in the shell. The scheme decides whether
 * the URL goes to the system or nowhere, and a mail address is trimmed before it is handed over.
 */
#include "shell/new_window_handoff.hpp"

#include <string>
#include <utility>

#include "shell/diagnostics.hpp"
#include "shell/handoff_schemes.hpp"
#include "shell/mailto_fields.hpp"

namespace shell {

NewWindowCallback new_window_handoff(toolkit::AppHandle app) {
    return [app = std::move(app)](const url::Url& target, const toolkit::WindowFeatures&) {
        // The service keeps one window: every request, the service's own pages included, leaves the shell.
        if (!is_handoff_scheme(target)) {
            const std::string href(target.href());
            write_diagnostic(
                "[marbleck-desktop] refused to open {} externally: not a web, mail or telephone address",
                href);
            return toolkit::NewWindowResponse::refuse;
        }
        // The same text is opened and reported, so a failure line shows what was really handed
        // over.
        const std::string href = mailto_for_handoff(target);
        if (auto opened = app.open_url_externally(href); !opened) {
            write_diagnostic("[marbleck-desktop] could not open {} externally: {}", href,
                             opened.error().describe());
        }
        // Also the answer after a failed hand-off; refuse is kept for addresses that were never
        // handed over.
        return toolkit::NewWindowResponse::deny;
    };
}

}  // namespace shell
