#include "toolkit/gtk/navigation/page_load_filter.hpp"

namespace toolkit::gtk {

void PageLoadFilter::load_started(std::string_view uri) {
    // WebKit starts its error page at once, for the failing URI. A load of anything else means the error
    // page did not come (or was superseded before it started).
    in_error_page_ = error_page_for_.has_value() && *error_page_for_ == uri;
    error_page_for_.reset();
    failed_ = false;
}

PageLoadFilter::Report PageLoadFilter::load_committed() {
    return in_error_page_ ? Report::none : Report::started;
}

PageLoadFilter::Report PageLoadFilter::load_finished() {
    const bool report = !failed_ && !in_error_page_;
    failed_ = false;
    in_error_page_ = false;
    return report ? Report::finished : Report::none;
}

void PageLoadFilter::load_failed(std::string_view failing_uri, bool error_page_follows) {
    failed_ = true;
    if (error_page_follows) {
        error_page_for_ = std::string(failing_uri);
    } else {
        error_page_for_.reset();
    }
}

void PageLoadFilter::substitute_follows(std::string_view uri) {
    error_page_for_ = std::string(uri);
}

}  // namespace toolkit::gtk
