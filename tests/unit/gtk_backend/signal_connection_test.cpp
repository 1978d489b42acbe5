/*
 * Checks that a SignalConnection disconnects its handler when it goes out of scope, and that it
 * copes with an object that has already dropped its handlers. The fixture supplies a bare GObject,
 * emits "notify" on it by hand and counts both the handler's calls and the warnings GObject logs.
 */
#include "toolkit/gtk/support/signal_connection.hpp"

#include <gtest/gtest.h>

namespace toolkit::gtk {
namespace {

int warnings = 0;

void count_warning(const gchar*, GLogLevelFlags, const gchar*, gpointer) {
    ++warnings;
}

void on_notify(GObject*, GParamSpec*, gpointer calls) {
    ++*static_cast<int*>(calls);
}

class SignalConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        handler_ = g_log_set_handler("GLib-GObject", G_LOG_LEVEL_WARNING, count_warning, nullptr);
        // The counter is global because the log handler is given no data, so each test has to
        // start it from zero.
        warnings = 0;
        object_ = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
        spec_ = g_param_spec_int("x", nullptr, nullptr, 0, 1, 0, G_PARAM_READWRITE);
    }
    void TearDown() override {
        g_param_spec_unref(spec_);
        g_object_unref(object_);
        g_log_remove_handler("GLib-GObject", handler_);
    }
    // Emits the signal directly with a loose param spec, so the object needs no property of its
    // own.
    void notify() { g_signal_emit_by_name(object_, "notify", spec_); }

    guint handler_ = 0;
    GObject* object_ = nullptr;
    GParamSpec* spec_ = nullptr;
    int calls_ = 0;
};

TEST_F(SignalConnectionTest, LettingGoDisconnects) {
    {
        SignalConnection connection(object_, "notify", G_CALLBACK(on_notify), &calls_);
        notify();
    }
    notify();
    EXPECT_EQ(calls_, 1);
    EXPECT_EQ(warnings, 0);
}

// A destroyed widget drops its handlers at once, while the connection still holds a reference to it.
TEST_F(SignalConnectionTest, LettingGoAfterTheObjectDroppedItsHandlersWarnsOfNothing) {
    {
        SignalConnection connection(object_, "notify", G_CALLBACK(on_notify), &calls_);
        // Disposing removes the handlers, so at the end of the scope the connection holds the id
        // of a handler that is gone. Disconnecting such an id without checking makes GObject
        // complain.
        g_object_run_dispose(object_);
    }
    EXPECT_EQ(warnings, 0);
}

}  // namespace
}  // namespace toolkit::gtk
