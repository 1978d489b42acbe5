#pragma once
// Turns WebKitGTK's main-frame load events into the page-load reports the seam promises: started on commit,
// finished when the committed document has loaded, and nothing for a failed or cancelled load or for the
// error page WebKit shows after a failure. Pure state, testable without WebKit.
//
// What WebKitGTK 2.50 emits, and what the filter makes of it:
//   ordinary load:  STARTED(u) COMMITTED(u) FINISHED(u)                      -> started, finished
//   failed load:    STARTED(u) load-failed(u) FINISHED("")                   -> nothing
//                   then its error page: STARTED(u) COMMITTED(u) FINISHED(u) -> nothing
//   superseded:     STARTED(u) load-failed(u, cancelled) FINISHED(next uri)  -> nothing; next load as usual
//   own page for u: substitute_follows(u) STARTED(u) COMMITTED(u) FINISHED(u) -> nothing

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace toolkit::gtk {

class PageLoadFilter {
public:
    enum class Report : std::uint8_t { none, started, finished };

    // load-changed STARTED, with the URI the view is about to load.
    void load_started(std::string_view uri);
    Report load_committed();
    Report load_finished();
    // load-failed. `error_page_follows` says whether WebKit goes on to show its error page for the failure.
    void load_failed(std::string_view failing_uri, bool error_page_follows);
    // A page of the window's own (a recovery page) is about to be loaded in place of `uri`; like WebKit's
    // error page, its load reports nothing.
    void substitute_follows(std::string_view uri);

private:
    bool failed_ = false;         // the current load failed: its FINISHED is not a finished page
    bool in_error_page_ = false;  // the current load is WebKit's error page
    std::optional<std::string> error_page_for_;  // the failing URI whose error page comes next
};

}  // namespace toolkit::gtk
