#include "toolkit/gtk/page_load_filter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toolkit::gtk {
namespace {

// Replays a sequence of WebKitGTK events and collects the reports, as "started" / "finished".
struct Step {
    enum Kind { started, committed, finished, failed, failed_without_error_page, substitute } kind;
    std::string uri;
};

std::vector<std::string> replay(const std::vector<Step>& steps) {
    PageLoadFilter filter;
    std::vector<std::string> reports;
    auto record = [&](PageLoadFilter::Report report) {
        if (report == PageLoadFilter::Report::started) reports.emplace_back("started");
        if (report == PageLoadFilter::Report::finished) reports.emplace_back("finished");
    };
    for (const Step& step : steps) {
        switch (step.kind) {
            case Step::started: filter.load_started(step.uri); break;
            case Step::committed: record(filter.load_committed()); break;
            case Step::finished: record(filter.load_finished()); break;
            case Step::failed: filter.load_failed(step.uri, true); break;
            case Step::failed_without_error_page: filter.load_failed(step.uri, false); break;
            case Step::substitute: filter.substitute_follows(step.uri); break;
        }
    }
    return reports;
}

using Reports = std::vector<std::string>;
const std::string a = "http://127.0.0.1:8000/a";
const std::string b = "http://127.0.0.1:8000/b";

TEST(PageLoadFilter, OrdinaryLoadsReportStartedThenFinished) {
    EXPECT_EQ(replay({{Step::started, a}, {Step::committed, a}, {Step::finished, a}}), (Reports{"started", "finished"}));
    EXPECT_EQ(replay({{Step::started, a}, {Step::committed, a}, {Step::finished, a},
                      {Step::started, b}, {Step::committed, b}, {Step::finished, b}}),
              (Reports{"started", "finished", "started", "finished"}));
}

TEST(PageLoadFilter, FailureBeforeCommitAndItsErrorPageReportNothing) {
    // A refused connection: load-failed, FINISHED with an empty URI, then the error page's own cycle.
    EXPECT_EQ(replay({{Step::started, a}, {Step::failed, a}, {Step::finished, ""},
                      {Step::started, a}, {Step::committed, a}, {Step::finished, a}}),
              Reports{});
}

TEST(PageLoadFilter, FailureAfterCommitReportsOnlyTheStart) {
    EXPECT_EQ(replay({{Step::started, a}, {Step::committed, a}, {Step::failed, a}, {Step::finished, ""},
                      {Step::started, a}, {Step::committed, a}, {Step::finished, a}}),
              Reports{"started"});
}

TEST(PageLoadFilter, LoadAfterTheErrorPageIsReportedAgain) {
    EXPECT_EQ(replay({{Step::started, a}, {Step::failed, a}, {Step::finished, ""},
                      {Step::started, a}, {Step::committed, a}, {Step::finished, a},
                      {Step::started, b}, {Step::committed, b}, {Step::finished, b}}),
              (Reports{"started", "finished"}));
}

TEST(PageLoadFilter, SupersededLoadReportsNothingAndTheNextLoadIsReported) {
    // The cancelled load's FINISHED already carries the next URI.
    EXPECT_EQ(replay({{Step::started, a}, {Step::failed_without_error_page, a}, {Step::finished, b},
                      {Step::started, b}, {Step::committed, b}, {Step::finished, b}}),
              (Reports{"started", "finished"}));
}

TEST(PageLoadFilter, ALoadOfAnotherAddressIsNotTakenForTheErrorPage) {
    // A failure that WebKit answers with no error page, followed by a new load elsewhere.
    EXPECT_EQ(replay({{Step::started, a}, {Step::failed, a}, {Step::finished, ""},
                      {Step::started, b}, {Step::committed, b}, {Step::finished, b}}),
              (Reports{"started", "finished"}));
}

TEST(PageLoadFilter, SupersededErrorPageReportsNothingAndTheNextLoadIsReported) {
    EXPECT_EQ(replay({{Step::started, a}, {Step::failed, a}, {Step::finished, ""},
                      {Step::started, a}, {Step::failed_without_error_page, a}, {Step::finished, b},
                      {Step::started, b}, {Step::committed, b}, {Step::finished, b}}),
              (Reports{"started", "finished"}));
}

TEST(PageLoadFilter, AFailureWithoutFinishedDoesNotSwallowTheNextLoad) {
    EXPECT_EQ(replay({{Step::started, a}, {Step::failed_without_error_page, a},
                      {Step::started, b}, {Step::committed, b}, {Step::finished, b}}),
              (Reports{"started", "finished"}));
}

TEST(PageLoadFilter, TheWindowsOwnPageInPlaceOfAnAddressReportsNothing) {
    // The card after the page's web process ended: loaded at the page's address, after the page had loaded,
    // or while it was still loading; a reload of the address afterwards is a page load again.
    EXPECT_EQ(replay({{Step::started, a}, {Step::committed, a}, {Step::finished, a},
                      {Step::substitute, a}, {Step::started, a}, {Step::committed, a}, {Step::finished, a},
                      {Step::started, a}, {Step::committed, a}, {Step::finished, a}}),
              (Reports{"started", "finished", "started", "finished"}));
    EXPECT_EQ(replay({{Step::started, a}, {Step::substitute, a}, {Step::started, a}, {Step::committed, a},
                      {Step::finished, a}}),
              Reports{});
}

TEST(PageLoadFilter, TheWindowsOwnPageSupersededByAnotherAddressLeavesThatLoadReported) {
    EXPECT_EQ(replay({{Step::substitute, a}, {Step::started, b}, {Step::committed, b}, {Step::finished, b}}),
              (Reports{"started", "finished"}));
}

}  // namespace
}  // namespace toolkit::gtk
