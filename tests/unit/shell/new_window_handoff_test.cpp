#include "shell/new_window_handoff.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "shell/debug_switch.hpp"
#include "shell_test_support.hpp"
#include "stderr_capture.hpp"
#include "toolkit/fake/fake_app.hpp"

namespace {

using shell_test::parse_url;
using test_support::StderrCapture;
using toolkit::NewWindowResponse;
using toolkit::fake::FakeApp;
using Log = std::vector<std::string>;

using shell_test::app_with_opener;

struct HandoffCase {
    const char* name;
    const char* url;
};

class NewWindowHandoffTest : public testing::TestWithParam<HandoffCase> {
protected:
    StderrCapture stderr_capture;
};

// The URL's full text goes out unchanged, the service's own pages included, and the window is refused.
TEST_P(NewWindowHandoffTest, HandsTheFullTextToTheSystemAndDenies) {
    auto app = app_with_opener();
    auto handoff = shell::new_window_handoff(app->handle());
    const url::Url target = parse_url(GetParam().url);
    EXPECT_EQ(handoff(target, {}), NewWindowResponse::deny);
    EXPECT_EQ(app->opened_urls(), Log{std::string(target.href())});
    EXPECT_EQ(app->open_window_count(), 0u);
    EXPECT_EQ(stderr_capture.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Urls, NewWindowHandoffTest,
                         testing::Values(HandoffCase{"service_page", "https://service.test/?app=desktop"},
                                         HandoffCase{
                                             "every_component",
                                             "https://user:secret@docs.test:8443/a%20b/c?q=1&r=%C3%A9#part"},
                                         HandoffCase{"mail", "mailto:someone@example.test?subject=Hi"},
                                         HandoffCase{"telephone", "tel:+15550100"},
                                         HandoffCase{"plain_web", "http://docs.test/a"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NewWindowHandoffFailureTest, AFailedHandOffWritesOneLineAndStillDenies) {
    StderrCapture stderr_capture;
    auto app = app_with_opener();
    app->fail_open_url("Operation not supported");
    auto handoff = shell::new_window_handoff(app->handle());
    toolkit::WindowFeatures popup;
    popup.width = 300;
    popup.height = 200;
    EXPECT_EQ(handoff(parse_url("tel:+15550100"), popup), NewWindowResponse::deny);
    EXPECT_EQ(handoff(parse_url("https://service.test/a#b"), {}), NewWindowResponse::deny);
    EXPECT_EQ(
        stderr_capture.text(),
        "[marbleck-desktop] could not open tel:+15550100 externally: Operation not supported\n"
        "[marbleck-desktop] could not open https://service.test/a#b externally: Operation not supported\n");
    EXPECT_EQ(app->open_window_count(), 0u);
}

class NewWindowRefusalTest : public testing::TestWithParam<HandoffCase> {
protected:
    StderrCapture stderr_capture;
};

// An address that is not for another program reaches no handler at all, not even one that would fail,
// gets one line naming it and is answered as refused for what it is.
TEST_P(NewWindowRefusalTest, HandsNothingOverAndWritesOneLine) {
    auto app = app_with_opener();
    auto handoff = shell::new_window_handoff(app->handle());
    const url::Url target = parse_url(GetParam().url);
    EXPECT_EQ(handoff(target, {}), NewWindowResponse::refuse) << "so the click may still hand off another";
    EXPECT_EQ(app->opened_urls(), Log{});
    EXPECT_EQ(app->open_window_count(), 0u);
    EXPECT_EQ(stderr_capture.text(), "[marbleck-desktop] refused to open " + std::string(target.href()) +
                                         " externally: not a web, mail or telephone address\n");
}

INSTANTIATE_TEST_SUITE_P(Urls, NewWindowRefusalTest,
                         testing::Values(HandoffCase{"file", "file:///etc/passwd"},
                                         HandoffCase{"folder", "file:///etc/"},
                                         HandoffCase{"data", "data:text/html,<b>hi</b>"},
                                         HandoffCase{"javascript", "javascript:alert(1)"},
                                         HandoffCase{"blob", "blob:https://service.test/0b3c"},
                                         HandoffCase{"about", "about:blank"},
                                         HandoffCase{"local_scheme", "app://localhost/index.html"},
                                         HandoffCase{"smb", "smb://server/share"},
                                         HandoffCase{"ssh", "ssh://user@host.test"},
                                         HandoffCase{"custom", "x-nothing:handles-this"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SwitchCase {
    const char* name;
    const char* value;
    bool enabled;
};

class NewWindowHandoffSwitchTest : public testing::TestWithParam<SwitchCase> {};

// The debug switch is read once per process, so each setting runs in a child of its own.
TEST_P(NewWindowHandoffSwitchTest, TheLineDoesNotDependOnTheDebugSwitch) {
    EXPECT_EXIT(
        {
            setenv(shell::DEBUG_VARIABLE, GetParam().value, 1);
            if (shell::debug_enabled() != GetParam().enabled) std::_Exit(2);
            auto app = app_with_opener();
            auto handoff = shell::new_window_handoff(app->handle());
            if (handoff(parse_url("https://service.test/ok"), {}) != NewWindowResponse::deny) std::_Exit(3);
            app->fail_open_url("no handler");
            if (handoff(parse_url("https://service.test/fails"), {}) != NewWindowResponse::deny)
                std::_Exit(4);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        "^\\[marbleck-desktop\\] could not open https://service.test/fails externally: no handler\n$");
}

INSTANTIATE_TEST_SUITE_P(Switch, NewWindowHandoffSwitchTest,
                         testing::Values(SwitchCase{"off", "0", false}, SwitchCase{"on", "1", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
