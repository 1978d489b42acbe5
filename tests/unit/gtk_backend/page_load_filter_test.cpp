/*
 * Feeds scripted WebKitGTK load events to PageLoadFilter and compares its reports with the
 * expected ones. A page loaded from its address is reported at commit and at finish. An error page
 * or a substitute page goes through the same events at the same address, and the filter has to
 * leave it out. It can do so only from the events that came before, because commit and finish hand
 * it no address.
 */
#include "toolkit/gtk/navigation/page_load_filter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toolkit::gtk {
namespace {

// Replays a sequence of WebKitGTK events and collects the reports, as "started" / "finished".
struct Step {
    enum Kind { started, committed, finished, failed, failed_without_error_page, substitute } kind;
    // Passed on for started, the two failures and substitute. For committed and finished it merely
    // documents what WebKit shows at that point, such as the empty address after a failure.
    std::string uri;
};

// Every call starts with a new filter, so rows cannot influence each other. Example,
// failure_after_commit: the commit of a gives "started"; after load_failed the empty FINISHED and
// the error page's whole cycle at a give nothing, which leaves {"started"}.
std::vector<std::string> replay(const std::vector<Step>& steps) {
    PageLoadFilter filter;
    std::vector<std::string> reports;
    // A report that is neither started nor finished adds nothing, so silence shows up as a missing
    // entry.
    auto record = [&](PageLoadFilter::Report report) {
        if (report == PageLoadFilter::Report::started) reports.emplace_back("started");
        if (report == PageLoadFilter::Report::finished) reports.emplace_back("finished");
    };
    for (const Step& step : steps) {
        switch (step.kind) {
            case Step::started:
                // Gives no report here: "started" comes from the commit, which is why a refused
                // connection leaves no trace in the reports.
                filter.load_started(step.uri);
                break;
            case Step::committed:
                record(filter.load_committed());
                break;
            case Step::finished:
                record(filter.load_finished());
                break;
            case Step::failed:
                // True says that an error page will follow. The next load at the same address is
                // then taken for that page and goes unreported, whereas a next load at b is
                // reported as usual.
                filter.load_failed(step.uri, true);
                break;
            case Step::failed_without_error_page:
                // False says that no error page will follow, as when a newer load cancels this
                // one. The next load counts as a page again, whether or not a FINISHED for the
                // cancelled load comes in between.
                filter.load_failed(step.uri, false);
                break;
            case Step::substitute:
                // Announces one load of the toolkit's own page at this address. It covers a single
                // load: in the reload row the second cycle at a is silent and the third is
                // reported again. If the next load goes to b instead, that one is reported.
                filter.substitute_follows(step.uri);
                break;
        }
    }
    return reports;
}

using Reports = std::vector<std::string>;
// The two addresses differ only in their path, so a filter that compared just host and port would
// fail the rows that move from a to b after a failure.
const std::string a = "http://127.0.0.1:8000/a";
const std::string b = "http://127.0.0.1:8000/b";

struct PageLoadCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores only.
    const char* name;
    std::vector<Step> steps;
    Reports reports;
};

class PageLoadFilterTest : public testing::TestWithParam<PageLoadCase> {};

TEST_P(PageLoadFilterTest, ReportsOnlyThePagesLoadedFromTheirAddress) {
    EXPECT_EQ(replay(GetParam().steps), GetParam().reports);
}

// Each row's events as WebKit emits them, one load per line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Sequences, PageLoadFilterTest,
    testing::Values(
        PageLoadCase{"ordinary_load", {{Step::started, a}, {Step::committed, a}, {Step::finished, a}},
                     {"started", "finished"}},
        PageLoadCase{"two_ordinary_loads",
                     {{Step::started, a}, {Step::committed, a}, {Step::finished, a},
                      {Step::started, b}, {Step::committed, b}, {Step::finished, b}},
                     {"started", "finished", "started", "finished"}},
        // A refused connection: load-failed, FINISHED with an empty URI, then the error page's own cycle.
        PageLoadCase{"failure_before_commit_and_its_error_page",
                     {{Step::started, a}, {Step::failed, a}, {Step::finished, ""},
                      {Step::started, a}, {Step::committed, a}, {Step::finished, a}},
                     {}},
        PageLoadCase{"failure_after_commit_reports_only_the_start",
                     {{Step::started, a}, {Step::committed, a}, {Step::failed, a}, {Step::finished, ""},
                      {Step::started, a}, {Step::committed, a}, {Step::finished, a}},
                     {"started"}},
        PageLoadCase{"load_after_the_error_page",
                     {{Step::started, a}, {Step::failed, a}, {Step::finished, ""},
                      {Step::started, a}, {Step::committed, a}, {Step::finished, a},
                      {Step::started, b}, {Step::committed, b}, {Step::finished, b}},
                     {"started", "finished"}},
        // The cancelled load's FINISHED already carries the next URI.
        PageLoadCase{"superseded_load",
                     {{Step::started, a}, {Step::failed_without_error_page, a}, {Step::finished, b},
                      {Step::started, b}, {Step::committed, b}, {Step::finished, b}},
                     {"started", "finished"}},
        // A failure that WebKit answers with no error page, followed by a new load elsewhere.
        PageLoadCase{"another_address_is_not_taken_for_the_error_page",
                     {{Step::started, a}, {Step::failed, a}, {Step::finished, ""},
                      {Step::started, b}, {Step::committed, b}, {Step::finished, b}},
                     {"started", "finished"}},
        PageLoadCase{"superseded_error_page",
                     {{Step::started, a}, {Step::failed, a}, {Step::finished, ""},
                      {Step::started, a}, {Step::failed_without_error_page, a}, {Step::finished, b},
                      {Step::started, b}, {Step::committed, b}, {Step::finished, b}},
                     {"started", "finished"}},
        PageLoadCase{"failure_without_finished_does_not_swallow_the_next_load",
                     {{Step::started, a}, {Step::failed_without_error_page, a},
                      {Step::started, b}, {Step::committed, b}, {Step::finished, b}},
                     {"started", "finished"}},
        // The card after the page's web process ended, loaded at the page's address: after the page had
        // loaded, or while it was still loading; a reload of the address afterwards is a page load again.
        PageLoadCase{"own_page_after_the_page_loaded_then_a_reload",
                     {{Step::started, a}, {Step::committed, a}, {Step::finished, a},
                      {Step::substitute, a}, {Step::started, a}, {Step::committed, a}, {Step::finished, a},
                      {Step::started, a}, {Step::committed, a}, {Step::finished, a}},
                     {"started", "finished", "started", "finished"}},
        PageLoadCase{"own_page_while_the_page_was_loading",
                     {{Step::started, a}, {Step::substitute, a}, {Step::started, a}, {Step::committed, a},
                      {Step::finished, a}},
                     {}},
        PageLoadCase{"own_page_superseded_by_another_address",
                     {{Step::substitute, a}, {Step::started, b}, {Step::committed, b}, {Step::finished, b}},
                     {"started", "finished"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace toolkit::gtk
