// The marker script run in JavaScriptCore, with `window` standing for the global object as it
// does in a page.

#include <gtest/gtest.h>
#include <jsc/jsc.h>

#include <memory>
#include <string>

#include "assets/package_info.hpp"
#include "shell/marker_script.hpp"

namespace {

// Drops one reference, so a unique_ptr with this deleter must hold a reference of its own.
// unique_ptr does not call it for null.
struct GObjectDeleter {
    void operator()(gpointer object) const noexcept { g_object_unref(object); }
};
using Context = std::unique_ptr<JSCContext, GObjectDeleter>;

// The result of a script as text, or "exception: ..." when it threw.
std::string evaluate(JSCContext* context, const std::string& script) {
    // An exception stays on the context until it is cleared, so without this a later script would
    // report the throw of an earlier one.
    jsc_context_clear_exception(context);
    std::unique_ptr<JSCValue, GObjectDeleter> value(
        jsc_context_evaluate(context, script.data(), static_cast<gssize>(script.size())));
    // The exception belongs to the context and is not released here; its message is copied into
    // the returned string.
    if (JSCException* exception = jsc_context_get_exception(context)) {
        return std::string("exception: ") + jsc_exception_get_message(exception);
    }
    // jsc_value_to_string hands over newly allocated text, which has to be released with g_free
    // and not with delete.
    std::unique_ptr<char, decltype(&g_free)> text(jsc_value_to_string(value.get()), &g_free);
    return text ? text.get() : "(no text)";
}

// GoogleTest builds a new fixture for each test, so each gets a fresh context, and neither script
// variables nor changes to the marker carry over.
class MarkerInEngine : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context_);
        // A bare JavaScriptCore context has no window, yet the marker script defines its property
        // on one. The trailing string is the script's result, so a throw shows up as a different
        // text.
        ASSERT_EQ(evaluate(context_.get(), "var window = globalThis; 'ready'"), "ready");
        ASSERT_EQ(evaluate(context_.get(), marker_ + "; 'installed'"), "installed");
    }

    std::string run(const std::string& script) { return evaluate(context_.get(), script); }

    // Members are initialised in the order of declaration, so version_ has to stand before
    // marker_, which is built from it.
    const std::string version_ = assets::to_string(assets::package_info().version);
    const std::string marker_ = shell::desktop_marker_script(version_, shell::desktop_platform());
    Context context_{jsc_context_new()};
};

TEST_F(MarkerInEngine, GlobalHoldsTheTwoTexts) {
    EXPECT_EQ(run("typeof window.__MARBLECK_DESKTOP__"), "object");
    EXPECT_EQ(run("typeof __MARBLECK_DESKTOP__.version + ' ' + typeof __MARBLECK_DESKTOP__.platform"),
              "string string");
    EXPECT_EQ(run("__MARBLECK_DESKTOP__.version"), MARBLECK_VERSION);
    EXPECT_EQ(run("__MARBLECK_DESKTOP__.platform"), std::string(shell::desktop_platform()));
    // Sorting makes the check independent of the order in which the properties were defined.
    EXPECT_EQ(run("Object.getOwnPropertyNames(__MARBLECK_DESKTOP__).sort().join()"), "platform,version");
}

TEST_F(MarkerInEngine, PropertyIsNotWritableConfigurableOrEnumerable) {
    EXPECT_EQ(run("const d = Object.getOwnPropertyDescriptor(window, '__MARBLECK_DESKTOP__');"
                  "[d.writable, d.enumerable, d.configurable].join()"),
              "false,false,false");
    EXPECT_EQ(run("Object.keys(window).includes('__MARBLECK_DESKTOP__')"), "false");
    EXPECT_EQ(run("let listed = false; for (const k in window) { if (k === '__MARBLECK_DESKTOP__') listed = "
                  "true; } listed"),
              "false");
}

TEST_F(MarkerInEngine, ObjectIsFrozen) {
    EXPECT_EQ(run("Object.isFrozen(__MARBLECK_DESKTOP__)"), "true");
}

// The name becomes the test's suffix, so it has to be unique in the table. The statement is pasted
// into a function body as JavaScript.
struct Attempt {
    const char* name;
    const char* statement;
};

// Each attempt changes nothing in sloppy code and raises a TypeError in strict code.
class MarkerChange : public MarkerInEngine, public testing::WithParamInterface<Attempt> {};

// The sloppy run, the strict run and the final check share one context, so the last expectation
// covers the effects of both runs.
TEST_P(MarkerChange, ChangesNothingAndThrowsInStrictCode) {
    const std::string statement = GetParam().statement;
    // Sloppy code ignores the refused change and goes on to the return, so 'done' also shows that
    // nothing was thrown.
    EXPECT_EQ(run("(function () { " + statement + "; return 'done'; })()"), "done");
    // The 'use strict' directive counts only at the head of the function, so the statement has to
    // come after it.
    EXPECT_EQ(run("(function () { 'use strict'; try { " + statement +
                  "; return 'no error'; } catch (e) { return e instanceof TypeError ? 'TypeError' : "
                  "String(e); } })()"),
              "TypeError");
    // One text covers the type, the key list and both values; a property that was added would show
    // up in the sorted keys.
    EXPECT_EQ(
        run("JSON.stringify([typeof window.__MARBLECK_DESKTOP__, Object.keys(__MARBLECK_DESKTOP__).sort(),"
            " __MARBLECK_DESKTOP__.version, __MARBLECK_DESKTOP__.platform])"),
        "[\"object\",[\"platform\",\"version\"],\"" MARBLECK_VERSION "\",\"" +
            std::string(shell::desktop_platform()) + "\"]");
}

INSTANTIATE_TEST_SUITE_P(
    Table, MarkerChange,
    testing::Values(Attempt{"replace_global", "window.__MARBLECK_DESKTOP__ = { version: 'x' }"},
                    Attempt{"delete_global", "delete window.__MARBLECK_DESKTOP__"},
                    Attempt{"set_version", "window.__MARBLECK_DESKTOP__.version = '9.9.9'"},
                    Attempt{"set_platform", "window.__MARBLECK_DESKTOP__.platform = 'other'"},
                    Attempt{"add_property", "window.__MARBLECK_DESKTOP__.extra = 1"},
                    Attempt{"delete_version", "delete window.__MARBLECK_DESKTOP__.version"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike an assignment, Object.defineProperty throws in sloppy code too, so this case does not fit
// the table above.
TEST_F(MarkerInEngine, RedefiningThrowsAndChangesNothing) {
    EXPECT_EQ(run("try { Object.defineProperty(window, '__MARBLECK_DESKTOP__', { value: 1 }); 'no error' }"
                  " catch (e) { e instanceof TypeError ? 'TypeError' : String(e) }"),
              "TypeError");
    EXPECT_EQ(run("__MARBLECK_DESKTOP__.version"), MARBLECK_VERSION);
}

TEST_F(MarkerInEngine, DeleteFails) {
    EXPECT_EQ(run("delete window.__MARBLECK_DESKTOP__"), "false");
    EXPECT_EQ(run("typeof window.__MARBLECK_DESKTOP__"), "object");
}

TEST(MarkerQuotingInEngine, ValuesReadBackExactly) {
    Context context{jsc_context_new()};
    ASSERT_EQ(evaluate(context.get(), "var window = globalThis; 'ready'"), "ready");
    ASSERT_EQ(evaluate(context.get(), shell::desktop_marker_script("a\"b\\c", "x'y\\") + "; 'installed'"),
              "installed");
    EXPECT_EQ(evaluate(context.get(), "__MARBLECK_DESKTOP__.version"), "a\"b\\c");
    EXPECT_EQ(evaluate(context.get(), "__MARBLECK_DESKTOP__.platform"), "x'y\\");
}

}  // namespace
