// GTK needs a display: the whole run shares one private Xvfb, started on a number it picks itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/gtk/menu/app_menu.hpp"

namespace {

using toolkit::gtk::AppMenu;

// Googletest runs SetUp before the first test and TearDown after the last, so the tests share one
// X server and one GTK initialisation.
class PrivateDisplay : public testing::Environment {
public:
    void SetUp() override {
        // Xvfb writes the display number it chose to the write end, followed by a newline; the
        // test reads it from the other end.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {XVFB,          "-displayfd", fd.c_str(), "-screen", "0",
                              "1280x800x24", "-nolisten",  "tcp",      nullptr};
        GError* error = nullptr;
        // GLib normally closes the child's descriptors above stderr. Leaving them open is what
        // lets Xvfb inherit the pipe whose number stands in its arguments.
        ASSERT_TRUE(g_spawn_async(nullptr, const_cast<char**>(argv), nullptr,
                                  GSpawnFlags(G_SPAWN_LEAVE_DESCRIPTORS_OPEN | G_SPAWN_STDOUT_TO_DEV_NULL |
                                              G_SPAWN_STDERR_TO_DEV_NULL),
                                  nullptr, nullptr, &xvfb_, &error))
            << error->message;
        // The parent's copy of the write end has to go before reading. Otherwise, if Xvfb exited
        // without writing, the read below would never see end of file and the run would hang.
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        // Reached with an empty string when the pipe closed before any digit arrived, for example
        // because Xvfb could not start.
        ASSERT_FALSE(number.empty()) << "Xvfb reported no display number";
        // The environment has to be ready before gtk_init_check, which opens the display. A
        // reported 7 becomes ":7", and the name of a Wayland display from the developer's session
        // is removed.
        g_setenv("DISPLAY", (":" + number).c_str(), TRUE);
        g_unsetenv("WAYLAND_DISPLAY");
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    }
    void TearDown() override {
        // The check matters: the pid stays 0 if the spawn failed, and kill with pid 0 would signal
        // the test's whole process group.
        if (xvfb_ > 0) kill(xvfb_, SIGTERM);
    }

private:
    GPid xvfb_ = 0;
};

// Frees the list but not the widgets, which still belong to the container; the pointers are good
// only while it keeps them.
std::vector<GtkWidget*> children(GtkWidget* container) {
    std::vector<GtkWidget*> out;
    GList* list = gtk_container_get_children(GTK_CONTAINER(container));
    for (GList* each = list; each != nullptr; each = each->next) out.push_back(GTK_WIDGET(each->data));
    g_list_free(list);
    return out;
}

// One menu entry as GTK holds it: its label text with use_underline, and the accelerator its label shows.
struct Entry {
    std::string label;  // "—" for a separator
    std::string accelerator;
    // Lets EXPECT_EQ compare whole vectors of entries at once.
    friend bool operator==(const Entry&, const Entry&) = default;
};

// Googletest finds this through argument-dependent lookup and uses it in failure messages, where
// an entry then reads like "_Undo" <Primary>z instead of a dump of bytes.
void PrintTo(const Entry& entry, std::ostream* out) {
    *out << '"' << entry.label << "\" " << entry.accelerator;
}

Entry entry_of(GtkWidget* item) {
    // Separators leave here, before the code that expects a mnemonic and an accelerator label as
    // the item's child.
    if (GTK_IS_SEPARATOR_MENU_ITEM(item)) return {"—", ""};
    EXPECT_TRUE(gtk_menu_item_get_use_underline(GTK_MENU_ITEM(item)))
        << gtk_menu_item_get_label(GTK_MENU_ITEM(item));
    guint key = 0;
    GdkModifierType modifiers{};
    // Reads what the label displays, not what the window reacts to; the accelerator group is
    // examined separately in AcceleratorsAreExactlyTheLinuxSet.
    gtk_accel_label_get_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item))), &key, &modifiers);
    // Key 0 means that the label shows no accelerator. The empty string is duplicated so that
    // g_free is right for both branches.
    gchar* accelerator = key != 0 ? gtk_accelerator_name(key, modifiers) : g_strdup("");
    Entry entry{gtk_menu_item_get_label(GTK_MENU_ITEM(item)), accelerator};
    g_free(accelerator);
    return entry;
}

// Holds a window together with its installed AppMenu. The quit callback captures this, so the
// object has to stay where it was constructed; the declared destructor and the unique_ptr rule out
// moving and copying it.
struct Built {
    GtkWidget* window;
    GtkWidget* box;
    int quits = 0;
    std::unique_ptr<AppMenu> menu;

    WebKitWebView* view = nullptr;

    // A window as the toolkit makes one: the web view packed at the end of the box, then the menu installed.
    explicit Built(const std::string& name, bool with_bar = true, bool with_view = false) {
        auto created = AppMenu::create(toolkit::default_menu(name, toolkit::MenuPlatform::linux_desktop),
                                       name, "0.2.1", [this] { ++quits; });
        EXPECT_TRUE(created);
        menu = std::move(created).value();
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        gtk_container_add(GTK_CONTAINER(window), box);
        if (with_view) {
            view = WEBKIT_WEB_VIEW(webkit_web_view_new());
            gtk_box_pack_end(GTK_BOX(box), GTK_WIDGET(view), TRUE, TRUE, 0);
        }
        // Comes after the view is packed, so the menu meets the box as it would in a real window.
        // A null box asks for a window without a menu bar.
        menu->install(GTK_WINDOW(window), with_bar ? GTK_BOX(box) : nullptr);
    }
    // Runs before the members are destroyed, so the window and its widgets go while the AppMenu
    // still exists.
    ~Built() { gtk_widget_destroy(window); }

    // Gives an empty list if the first child of the box is not a menu bar, which is how the tests
    // recognise a window without one.
    std::vector<GtkWidget*> titles() const {
        auto inside = children(box);
        if (inside.empty() || !GTK_IS_MENU_BAR(inside.front())) return {};
        return children(inside.front());
    }
    // Index counts the titles from the left, starting at 0. An index out of range throws from
    // at(), which fails the test rather than reading past the end.
    std::vector<Entry> menu_entries(std::size_t index) const {
        std::vector<Entry> out;
        GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(titles().at(index)));
        for (GtkWidget* item : children(submenu)) out.push_back(entry_of(item));
        return out;
    }
    // Separators count as items: File holds Print, a separator and Close Window, so Close Window
    // is item(1, 2).
    GtkWidget* item(std::size_t menu_index, std::size_t item_index) const {
        return children(gtk_menu_item_get_submenu(GTK_MENU_ITEM(titles().at(menu_index)))).at(item_index);
    }
};

TEST(GtkMenuBar, TitlesLeftToRight) {
    const Built built("Marbleck");
    std::vector<Entry> titles;
    for (GtkWidget* title : built.titles()) titles.push_back(entry_of(title));
    EXPECT_EQ(titles, (std::vector<Entry>{{"_Marbleck", ""},
                                          {"_File", ""},
                                          {"_Edit", ""},
                                          {"_View", ""},
                                          {"_Go", ""},
                                          {"_Window", ""},
                                          {"_Help", ""}}));
}

TEST(GtkMenuBar, ApplicationMenuQuitsAndHelpHoldsAbout) {
    const Built built("Marbleck");
    EXPECT_EQ(built.menu_entries(0), (std::vector<Entry>{{"_Quit Marbleck", "<Primary>q"}}));
    EXPECT_EQ(built.menu_entries(6), (std::vector<Entry>{{"_About Marbleck", ""}}));
}

TEST(GtkMenuBar, ItemsWithMnemonicsAndLinuxShortcuts) {
    const Built built("Marbleck");
    // Close Window is expected both here and in the Window menu, with the same shortcut shown in
    // each.
    EXPECT_EQ(
        built.menu_entries(1),
        (std::vector<Entry>{{"_Print\u2026", "<Primary>p"}, {"—", ""}, {"C_lose Window", "<Primary>w"}}));
    EXPECT_EQ(built.menu_entries(2), (std::vector<Entry>{{"_Undo", "<Primary>z"},
                                                         {"_Redo", "<Primary><Shift>z"},
                                                         {"—", ""},
                                                         {"Cu_t", "<Primary>x"},
                                                         {"_Copy", "<Primary>c"},
                                                         {"_Paste", "<Primary>v"},
                                                         {"Select _All", "<Primary>a"},
                                                         {"—", ""},
                                                         {"_Find", "<Primary>f"},
                                                         {"Find _Next", "<Primary>g"},
                                                         {"Find Pre_vious", "<Primary><Shift>g"}}));
    EXPECT_EQ(built.menu_entries(3), (std::vector<Entry>{{"_Reload", "<Primary>r"},
                                                         {"_Force Reload", "<Primary><Shift>r"},
                                                         {"—", ""},
                                                         {"Zoom _In", "<Primary>plus"},
                                                         {"Zoom _Out", "<Primary>minus"},
                                                         {"_Actual Size", "<Primary>0"},
                                                         {"—", ""},
                                                         {"_Toggle Full Screen", "F11"}}));
    EXPECT_EQ(built.menu_entries(4),
              (std::vector<Entry>{{"_Back", "<Alt>Left"}, {"_Forward", "<Alt>Right"}}));
    EXPECT_EQ(
        built.menu_entries(5),
        (std::vector<Entry>{
            {"_Minimize", "<Primary>m"}, {"Ma_ximize", ""}, {"—", ""}, {"C_lose Window", "<Primary>w"}}));
}

TEST(GtkMenuBar, ProductNameWithAmpersandsAndUnderscore) {
    const Built built("R&D && Co_op");
    // A single ampersand marks the mnemonic and becomes an underscore, a double one becomes a
    // literal ampersand, and an underscore is doubled so that GTK shows it. "R&D && Co_op" thus
    // gives "R_D & Co__op".
    EXPECT_EQ(entry_of(built.titles().at(0)).label, "R_D & Co__op");
    // With a mnemonic in the name, Quit has none of its own, unlike "_Quit Marbleck"; About
    // behaves the same.
    EXPECT_EQ(built.menu_entries(0), (std::vector<Entry>{{"Quit R_D & Co__op", "<Primary>q"}}));
    EXPECT_EQ(built.menu_entries(6), (std::vector<Entry>{{"About R_D & Co__op", ""}}));
}

TEST(GtkMenuBar, AcceleratorsAreExactlyTheLinuxSet) {
    const Built built("Marbleck");
    // The list belongs to the window and must not be freed. A single group is expected, so the
    // search below sees every shortcut the window has.
    GSList* groups = gtk_accel_groups_from_object(G_OBJECT(built.window));
    ASSERT_EQ(g_slist_length(groups), 1u);
    GtkAccelGroup* group = GTK_ACCEL_GROUP(groups->data);
    std::vector<std::string> bound;
    // Used as a visitor: returning FALSE tells GTK to go on to the next key, so every binding is
    // collected and none is selected.
    gtk_accel_group_find(
        group,
        [](GtkAccelKey* key, GClosure*, gpointer data) -> gboolean {
            gchar* name = gtk_accelerator_name(key->accel_key, key->accel_mods);
            static_cast<std::vector<std::string>*>(data)->push_back(name);
            g_free(name);
            return FALSE;
        },
        &bound);
    // The group's order is of no interest, so both sides are in byte order, where digits come
    // before "<" and "<" before letters. The expected list has to be kept sorted that way.
    std::sort(bound.begin(), bound.end());
    // Holds the shortcuts shown in the menus plus extra keys that no label shows: <Primary>equal,
    // F3, F5 and their <Shift> forms. <Primary>w stands here once although two menus display it,
    // so a second binding of it would fail the test.
    EXPECT_EQ(bound, (std::vector<std::string>{"<Alt>Left",
                                               "<Alt>Right",
                                               "<Primary>0",
                                               "<Primary><Shift>g",
                                               "<Primary><Shift>r",
                                               "<Primary><Shift>z",
                                               "<Primary>a",
                                               "<Primary>c",
                                               "<Primary>equal",
                                               "<Primary>f",
                                               "<Primary>g",
                                               "<Primary>m",
                                               "<Primary>minus",
                                               "<Primary>p",
                                               "<Primary>plus",
                                               "<Primary>q",
                                               "<Primary>r",
                                               "<Primary>v",
                                               "<Primary>w",
                                               "<Primary>x",
                                               "<Primary>z",
                                               "<Shift>F3",
                                               "<Shift>F5",
                                               "F11",
                                               "F3",
                                               "F5"}));
}

TEST(GtkMenuBar, WindowWithoutBarStillQuitsWithControlQ) {
    Built boot("Marbleck", /*with_bar=*/false);
    EXPECT_TRUE(boot.titles().empty());
    // Goes through the window's accelerator group, so quitting has to be bound there even when no
    // menu item exists to carry it.
    EXPECT_TRUE(gtk_accel_groups_activate(G_OBJECT(boot.window), GDK_KEY_q, GDK_CONTROL_MASK));
    EXPECT_EQ(boot.quits, 1);
}

TEST(GtkMenuBar, QuitItemQuits) {
    Built built("Marbleck");
    gtk_menu_item_activate(GTK_MENU_ITEM(built.item(0, 0)));
    EXPECT_EQ(built.quits, 1);
}

gboolean count_close_request(GtkWidget*, GdkEvent*, gpointer count) {
    ++*static_cast<int*>(count);
    // TRUE stops GTK's default handling, which would destroy the window; the second request and
    // the fixture's destructor still need it.
    return TRUE;  // keep the window for the test
}

TEST(GtkMenuBar, CloseWindowAsksToCloseTheWindowItActsOn) {
    Built built("Marbleck");
    Built other("Marbleck");
    // The windows are never shown, so they are realized to have the underlying GdkWindow that a
    // delete event refers to.
    gtk_widget_realize(built.window);
    gtk_widget_realize(other.window);
    int requests = 0, other_requests = 0;
    g_signal_connect(built.window, "delete-event", G_CALLBACK(count_close_request), &requests);
    g_signal_connect(other.window, "delete-event", G_CALLBACK(count_close_request), &other_requests);
    EXPECT_TRUE(gtk_accel_groups_activate(G_OBJECT(built.window), GDK_KEY_w, GDK_CONTROL_MASK));
    gtk_menu_item_activate(GTK_MENU_ITEM(built.item(1, 2)));  // File > Close Window
    // A close request may be delivered from the main loop instead of within the call. This runs
    // whatever is pending without blocking and ends when nothing is left.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    // One request from the shortcut and one from the menu item; the other window, with a menu of
    // its own, must receive none.
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(other_requests, 0);
    EXPECT_EQ(built.quits, 0);
}

// Activates the shortcut through the window's accelerator groups, without a key event or focus.
// The result says whether a binding took the key, not whether anything changed.
bool press(const Built& built, guint key, GdkModifierType modifiers) {
    return gtk_accel_groups_activate(G_OBJECT(built.window), key, modifiers);
}

// The bar is made at the first find, not with the window, and still lands between the menu bar and the page.
TEST(GtkPageControls, FindBarIsMadeAtTheFirstFindBetweenTheMenuBarAndThePage) {
    const Built built("Marbleck", /*with_bar=*/true, /*with_view=*/true);
    const auto before = children(built.box);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_TRUE(GTK_IS_MENU_BAR(before.at(0)));
    EXPECT_EQ(before.at(1), GTK_WIDGET(built.view));
    EXPECT_TRUE(press(built, GDK_KEY_f, GDK_CONTROL_MASK));
    const auto inside = children(built.box);
    ASSERT_EQ(inside.size(), 3u);
    EXPECT_TRUE(GTK_IS_MENU_BAR(inside.at(0)));
    EXPECT_TRUE(GTK_IS_SEARCH_BAR(inside.at(1)));
    EXPECT_EQ(inside.at(2), GTK_WIDGET(built.view));
    EXPECT_TRUE(gtk_search_bar_get_search_mode(GTK_SEARCH_BAR(inside.at(1))));
    // A second find has to reuse the bar, so the box stays at three children.
    EXPECT_TRUE(press(built, GDK_KEY_f, GDK_CONTROL_MASK));
    EXPECT_EQ(children(built.box).size(), 3u);
}

TEST(GtkPageControls, ZoomKeysStepTheViewsZoomLevel) {
    const Built built("Marbleck", /*with_bar=*/true, /*with_view=*/true);
    struct Step {
        guint key;
        GdkModifierType modifiers;
        double level;
    };
    // The steps build on each other in one view: from 1.0 to 1.1, 1.2, 1.1, back to 1.0 and down
    // to 0.9. Changing or reordering one step shifts the levels expected after it.
    for (const Step& step :
         {Step{GDK_KEY_plus, GDK_CONTROL_MASK, 1.1}, Step{GDK_KEY_equal, GDK_CONTROL_MASK, 1.2},
          Step{GDK_KEY_minus, GDK_CONTROL_MASK, 1.1}, Step{GDK_KEY_0, GDK_CONTROL_MASK, 1.0},
          Step{GDK_KEY_minus, GDK_CONTROL_MASK, 0.9}}) {
        EXPECT_TRUE(press(built, step.key, step.modifiers));
        EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(built.view), step.level) << gdk_keyval_name(step.key);
    }
}

TEST(GtkPageControls, EveryZoomChangeIsToldThroughTheZoomLevelProperty) {
    const Built built("Marbleck", /*with_bar=*/true, /*with_view=*/true);
    std::vector<double> told;
    g_signal_connect(built.view, "notify::zoom-level",
                     G_CALLBACK(+[](GObject* view, GParamSpec*, gpointer data) {
                         static_cast<std::vector<double>*>(data)->push_back(
                             webkit_web_view_get_zoom_level(WEBKIT_WEB_VIEW(view)));
                     }),
                     &told);
    press(built, GDK_KEY_plus, GDK_CONTROL_MASK);
    press(built, GDK_KEY_0, GDK_CONTROL_MASK);
    EXPECT_EQ(told, (std::vector<double>{1.1, 1.0}));
    // The vector is declared after the window and so dies first. Without this, a later zoom
    // notification would write into a vector that no longer exists.
    g_signal_handlers_disconnect_by_data(built.view, &told);
}

TEST(GtkPageControls, ZoomStopsAtItsLimits) {
    const Built built("Marbleck", /*with_bar=*/true, /*with_view=*/true);
    // At 0.1 a press the way up from 1.0 takes 20 presses and the way down from 3.0 takes 27, so
    // 40 run well into each limit.
    for (int i = 0; i < 40; ++i) press(built, GDK_KEY_plus, GDK_CONTROL_MASK);
    EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(built.view), 3.0);
    for (int i = 0; i < 40; ++i) press(built, GDK_KEY_minus, GDK_CONTROL_MASK);
    EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(built.view), 0.3);
}

TEST(GtkPageControls, HistoryItemsAreOffWithNoHistory) {
    const Built built("Marbleck", /*with_bar=*/true, /*with_view=*/true);
    EXPECT_FALSE(gtk_widget_get_sensitive(built.item(4, 0)));  // Go > Back
    EXPECT_FALSE(gtk_widget_get_sensitive(built.item(4, 1)));  // Go > Forward
    // The shortcut still counts as taken although its menu item is insensitive.
    EXPECT_TRUE(press(built, GDK_KEY_Left, GDK_MOD1_MASK));    // nothing to go back to: nothing happens
}

TEST(GtkPageControls, AWindowWithoutAMenuBarGetsNoPageCommands) {
    Built boot("Marbleck", /*with_bar=*/false, /*with_view=*/true);
    EXPECT_EQ(children(boot.box), std::vector<GtkWidget*>{GTK_WIDGET(boot.view)});
    // The keys are taken here as well, so the return value alone proves nothing; the unchanged
    // zoom level and child count below show that no command ran.
    EXPECT_TRUE(press(boot, GDK_KEY_plus, GDK_CONTROL_MASK));
    EXPECT_TRUE(press(boot, GDK_KEY_f, GDK_CONTROL_MASK));
    EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(boot.view), 1.0);
    EXPECT_EQ(children(boot.box).size(), 1u);
}

TEST(GtkPageControls, DestroyingTheWindowReleasesTheControls) {
    auto built = std::make_unique<Built>("Marbleck", /*with_bar=*/true, /*with_view=*/true);
    WebKitWebView* view = built->view;
    // This reference has to be taken before the window goes, so that the view outlives it and its
    // count can be read.
    g_object_ref(view);
    built.reset();  // destroys the window
    // The controls' connections held references to the view: they go with the window, not with the view.
    EXPECT_EQ(G_OBJECT(view)->ref_count, 1u);
    g_object_unref(view);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Googletest takes ownership of the environment and deletes it. Its SetUp runs inside
    // RUN_ALL_TESTS, so nothing before that may use GTK.
    testing::AddGlobalTestEnvironment(new PrivateDisplay);
    return RUN_ALL_TESTS();
}
