#include "toolkit/backend/windows/window_registry.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "toolkit/app.hpp"

namespace {

using toolkit::backend::after_close;
using toolkit::backend::AfterClose;
using toolkit::backend::WindowListeners;
using toolkit::backend::WindowRegistry;

// A window that is only its label.
class LabelOnly final : public toolkit::WindowBackend {
public:
    explicit LabelOnly(std::string label) : label_(std::move(label)) {}

private:
    // Hands out a reference to the member, so it is valid only as long as the window lives.
    const std::string& label_impl() const noexcept override { return label_; }
    bool alive_impl() const noexcept override { return true; }
    toolkit::Result<> show_impl() override { return {}; }
    toolkit::Result<> focus_impl() override { return {}; }
    toolkit::Result<> close_impl() override { return {}; }
    toolkit::Result<toolkit::Appearance> appearance_impl() const override {
        return toolkit::Appearance::light;
    }
    toolkit::Result<> set_background_impl(toolkit::Rgba) override { return {}; }
    void add_listener_impl(toolkit::WindowListener) override {}
    toolkit::AppHandle app_impl() const override { return toolkit::AppHandle(nullptr); }

    std::string label_;
};

WindowRegistry<LabelOnly> registry_of(const std::vector<std::string>& labels) {
    WindowRegistry<LabelOnly> registry;
    // The key and the window's own label are the same string, so a test can look a window up by
    // one and check it by the other.
    for (const auto& label : labels) registry.add(label, std::make_shared<LabelOnly>(label));
    return registry;
}

std::vector<std::string> labels_of(const WindowRegistry<LabelOnly>& registry) {
    std::vector<std::string> labels;
    // The label is read from the window and not from the registry's key, in the order in which
    // windows() lists them.
    for (const auto& window : registry.windows()) labels.push_back(toolkit::Window(window).label());
    return labels;
}

struct CloseCase {
    const char* name;
    std::vector<std::string> open;
    const char* closing;
    bool quitting;
    // Whether a window had the closing label. It is kept apart from next, because remove gives a
    // next step for an unknown label too.
    bool was_open;
    AfterClose next;
    std::vector<std::string> left;
};

class WindowEndTest : public testing::TestWithParam<CloseCase> {};

TEST_P(WindowEndTest, TheLastOneEndsTheRunAndAQuitClosesTheRest) {
    const CloseCase& c = GetParam();
    auto registry = registry_of(c.open);
    const auto removed = registry.remove(c.closing, c.quitting);
    EXPECT_EQ(removed.window != nullptr, c.was_open);
    // For an unknown label there is no window to ask for its name.
    if (removed.window) {
        EXPECT_EQ(toolkit::Window(removed.window).label(), c.closing);
    }
    EXPECT_EQ(removed.next, c.next);
    EXPECT_EQ(labels_of(registry), c.left);
    EXPECT_FALSE(registry.find(c.closing));
}

// The next step follows from how many windows remain after the removal. Closing "main" as the only
// one leaves none and ends the run, quitting or not. Closing it beside "splash" during a quit
// leaves one, so the rest are closed. An unknown label removes nothing: with "main" still open the
// run goes on, or the rest are closed if a quit is under way, and with none open the run ends.
INSTANTIATE_TEST_SUITE_P(
    Registry, WindowEndTest,
    testing::Values(
        CloseCase{
            "one_of_two", {"main", "splash"}, "splash", false, true, AfterClose::keep_running, {"main"}},
        CloseCase{"the_last", {"main"}, "main", false, true, AfterClose::end_run, {}},
        CloseCase{"the_last_while_quitting", {"main"}, "main", true, true, AfterClose::end_run, {}},
        CloseCase{"one_of_two_while_quitting",
                  {"main", "splash"},
                  "main",
                  true,
                  true,
                  AfterClose::close_the_rest,
                  {"splash"}},
        CloseCase{"unknown_label", {"main"}, "other", false, false, AfterClose::keep_running, {"main"}},
        CloseCase{"unknown_label_while_quitting",
                  {"main"},
                  "other",
                  true,
                  false,
                  AfterClose::close_the_rest,
                  {"main"}},
        CloseCase{"unknown_label_with_none_open", {}, "main", false, false, AfterClose::end_run, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The count is decisive first: with zero left there is nothing to close, so the quit flag matters
// only while windows remain.
TEST(AfterCloseTest, NoWindowLeftEndsTheRunWhetherOrNotAQuitAskedForIt) {
    EXPECT_EQ(after_close(0, false), AfterClose::end_run);
    EXPECT_EQ(after_close(0, true), AfterClose::end_run);
    EXPECT_EQ(after_close(3, false), AfterClose::keep_running);
    EXPECT_EQ(after_close(3, true), AfterClose::close_the_rest);
}

struct LastCase {
    const char* name;
    std::vector<std::string> open;
    const char* asking;
    bool last;
};

class LastWindowTest : public testing::TestWithParam<LastCase> {};

// Both conditions are needed: exactly one window is open, and it is the one asking. With only
// "splash" open, "main" is not the last.
TEST_P(LastWindowTest, OnlyTheOneWindowLeftIsTheLast) {
    EXPECT_EQ(registry_of(GetParam().open).is_last(GetParam().asking), GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(Registry, LastWindowTest,
                         testing::Values(LastCase{"alone", {"main"}, "main", true},
                                         LastCase{"with_another", {"main", "splash"}, "main", false},
                                         LastCase{"another_alone", {"splash"}, "main", false},
                                         LastCase{"none_open", {}, "main", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowRegistryTest, FindsByLabelHiddenOrNotAndListsACopy) {
    auto registry = registry_of({"splash", "main"});
    ASSERT_TRUE(registry.find("main"));
    EXPECT_EQ(registry.find("main")->label(), "main");
    // "splash" was added first but is listed second, so the list does not keep the order of
    // adding.
    EXPECT_EQ(registry.get("splash"), registry.windows()[1]);
    // A label has to match as a whole; a prefix of "main" finds nothing.
    EXPECT_FALSE(registry.find("mai"));
    EXPECT_EQ(registry.get("other"), nullptr);

    // What is done with each listed window may end it: the list stays whole.
    const auto listed = registry.windows();
    // The loop empties the registry while it walks the list, which works only because the list is
    // a copy that holds its own shared pointers.
    for (const auto& window : listed) (void)registry.remove(toolkit::Window(window).label(), true);
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_TRUE(registry.empty());
}

TEST(WindowListenersTest, EachEventReachesEveryListenerInTheOrderAdded) {
    WindowListeners listeners;
    std::vector<std::string> heard;
    listeners.add([&](const toolkit::WindowEvent&) { heard.push_back("first"); });
    listeners.add([&](const toolkit::WindowEvent& event) {
        heard.push_back(std::holds_alternative<toolkit::Destroyed>(event) ? "second destroyed" : "second");
    });
    listeners.deliver(toolkit::FocusChanged{true});
    listeners.deliver(toolkit::Destroyed{});
    // One event goes through the whole list before the next begins, so the entries come in pairs
    // and not grouped by listener.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "first", "second destroyed"}));
}

TEST(WindowListenersTest, AListenerAddedDuringAnEventHearsOnlyTheNext) {
    WindowListeners listeners;
    int late = 0;
    listeners.add([&](const toolkit::WindowEvent&) {
        // The size check lets only the first event add a listener. Without it the second event
        // would add another one.
        if (listeners.size() == 1) listeners.add([&](const toolkit::WindowEvent&) { ++late; });
    });
    listeners.deliver(toolkit::FocusChanged{true});
    // The listener was added while this event was under way, so the delivery must not pick it up.
    EXPECT_EQ(late, 0);
    listeners.deliver(toolkit::FocusChanged{false});
    EXPECT_EQ(late, 1);
}

TEST(WindowListenersTest, AListenerThatClearsTheListStillLetsTheEventFinishAndNothingFollows) {
    WindowListeners listeners;
    // The closure below holds a copy of this pointer, so the use count tells whether the closure
    // still exists.
    auto held = std::make_shared<int>(0);
    int after = 0;
    // The first listener ends the window, which lets go of every listener, itself included.
    listeners.add([&, held](const toolkit::WindowEvent&) {
        listeners.clear();
        ++*held;  // its captures are still alive while it runs
    });
    listeners.add([&](const toolkit::WindowEvent&) { ++after; });
    listeners.deliver(toolkit::Destroyed{});
    // The increment comes after clear() and goes through the closure's own copy, so the closure
    // had to outlive its removal from the list.
    EXPECT_EQ(*held, 1);
    EXPECT_EQ(after, 1) << "an event under way reaches every listener it started with";
    EXPECT_EQ(listeners.size(), 0u);
    EXPECT_EQ(held.use_count(), 1) << "the cleared listeners' handles are let go";
    // The list is empty now, so a second event reaches nobody and the count stays at 1.
    listeners.deliver(toolkit::Destroyed{});
    EXPECT_EQ(after, 1);
}

}  // namespace
