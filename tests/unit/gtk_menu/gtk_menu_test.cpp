// GTK needs a display: the whole run shares one private Xvfb, started on a number it picks itself.
#include "toolkit/gtk/menu_bar.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using toolkit::gtk::AppMenu;

class PrivateDisplay : public testing::Environment {
public:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {XVFB, "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                              nullptr};
        GError* error = nullptr;
        ASSERT_TRUE(g_spawn_async(nullptr, const_cast<char**>(argv), nullptr,
                                  GSpawnFlags(G_SPAWN_LEAVE_DESCRIPTORS_OPEN | G_SPAWN_STDOUT_TO_DEV_NULL |
                                              G_SPAWN_STDERR_TO_DEV_NULL),
                                  nullptr, nullptr, &xvfb_, &error))
            << error->message;
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb reported no display number";
        g_setenv("DISPLAY", (":" + number).c_str(), TRUE);
        g_unsetenv("WAYLAND_DISPLAY");
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    }
    void TearDown() override {
        if (xvfb_ > 0) kill(xvfb_, SIGTERM);
    }

private:
    GPid xvfb_ = 0;
};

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
    friend bool operator==(const Entry&, const Entry&) = default;
};

void PrintTo(const Entry& entry, std::ostream* out) { *out << '"' << entry.label << "\" " << entry.accelerator; }

Entry entry_of(GtkWidget* item) {
    if (GTK_IS_SEPARATOR_MENU_ITEM(item)) return {"—", ""};
    EXPECT_TRUE(gtk_menu_item_get_use_underline(GTK_MENU_ITEM(item))) << gtk_menu_item_get_label(GTK_MENU_ITEM(item));
    guint key = 0;
    GdkModifierType modifiers{};
    gtk_accel_label_get_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item))), &key, &modifiers);
    gchar* accelerator = key != 0 ? gtk_accelerator_name(key, modifiers) : g_strdup("");
    Entry entry{gtk_menu_item_get_label(GTK_MENU_ITEM(item)), accelerator};
    g_free(accelerator);
    return entry;
}

struct Built {
    GtkWidget* window;
    GtkWidget* box;
    int quits = 0;
    std::unique_ptr<AppMenu> menu;

    explicit Built(const std::string& name, bool with_bar = true) {
        auto created = AppMenu::create(toolkit::default_menu(name), name, "0.2.1", [this] { ++quits; });
        EXPECT_TRUE(created);
        menu = std::move(created).value();
        window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        gtk_container_add(GTK_CONTAINER(window), box);
        menu->install(GTK_WINDOW(window), with_bar ? GTK_BOX(box) : nullptr);
    }
    ~Built() { gtk_widget_destroy(window); }

    std::vector<GtkWidget*> titles() const {
        auto inside = children(box);
        if (inside.empty() || !GTK_IS_MENU_BAR(inside.front())) return {};
        return children(inside.front());
    }
    std::vector<Entry> menu_entries(std::size_t index) const {
        std::vector<Entry> out;
        GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(titles().at(index)));
        for (GtkWidget* item : children(submenu)) out.push_back(entry_of(item));
        return out;
    }
    GtkWidget* item(std::size_t menu_index, std::size_t item_index) const {
        return children(gtk_menu_item_get_submenu(GTK_MENU_ITEM(titles().at(menu_index)))).at(item_index);
    }
};

TEST(GtkMenuBar, TitlesLeftToRight) {
    const Built built("Marbleck");
    std::vector<Entry> titles;
    for (GtkWidget* title : built.titles()) titles.push_back(entry_of(title));
    EXPECT_EQ(titles, (std::vector<Entry>{{"Marbleck", ""}, {"File", ""}, {"Edit", ""}, {"View", ""},
                                          {"Window", ""}, {"Help", ""}}));
}

TEST(GtkMenuBar, ApplicationMenuLeavesOutTheMacOsItems) {
    const Built built("Marbleck");
    EXPECT_EQ(built.menu_entries(0),
              (std::vector<Entry>{{"About Marbleck", ""}, {"—", ""}, {"Quit Marbleck", "<Primary>q"}}));
}

TEST(GtkMenuBar, ItemsWithMnemonicsAndLinuxShortcuts) {
    const Built built("Marbleck");
    EXPECT_EQ(built.menu_entries(1), (std::vector<Entry>{{"C_lose Window", "<Primary>w"}}));
    EXPECT_EQ(built.menu_entries(2), (std::vector<Entry>{{"Undo", "<Primary>z"},
                                                         {"Redo", "<Primary><Shift>z"},
                                                         {"—", ""},
                                                         {"Cu_t", "<Primary>x"},
                                                         {"_Copy", "<Primary>c"},
                                                         {"_Paste", "<Primary>v"},
                                                         {"Select _All", "<Primary>a"}}));
    EXPECT_EQ(built.menu_entries(3), (std::vector<Entry>{{"Toggle Full Screen", "F11"}}));
    EXPECT_EQ(built.menu_entries(4), (std::vector<Entry>{{"_Minimize", "<Primary>m"},
                                                         {"Zoom", ""},
                                                         {"—", ""},
                                                         {"C_lose Window", "<Primary>w"}}));
    EXPECT_TRUE(built.menu_entries(5).empty());
}

TEST(GtkMenuBar, ProductNameWithAmpersandsAndUnderscore) {
    const Built built("R&D && Co_op");
    EXPECT_EQ(entry_of(built.titles().at(0)).label, "R_D & Co__op");
    EXPECT_EQ(built.menu_entries(0), (std::vector<Entry>{{"About R_D & Co__op", ""},
                                                         {"—", ""},
                                                         {"Quit R_D & Co__op", "<Primary>q"}}));
}

TEST(GtkMenuBar, AcceleratorsAreExactlyTheLinuxSet) {
    const Built built("Marbleck");
    GSList* groups = gtk_accel_groups_from_object(G_OBJECT(built.window));
    ASSERT_EQ(g_slist_length(groups), 1u);
    GtkAccelGroup* group = GTK_ACCEL_GROUP(groups->data);
    std::vector<std::string> bound;
    gtk_accel_group_find(
        group,
        [](GtkAccelKey* key, GClosure*, gpointer data) -> gboolean {
            gchar* name = gtk_accelerator_name(key->accel_key, key->accel_mods);
            static_cast<std::vector<std::string>*>(data)->push_back(name);
            g_free(name);
            return FALSE;
        },
        &bound);
    std::sort(bound.begin(), bound.end());
    EXPECT_EQ(bound, (std::vector<std::string>{"<Primary><Shift>z", "<Primary>a", "<Primary>c", "<Primary>m",
                                               "<Primary>q", "<Primary>v", "<Primary>w", "<Primary>x", "<Primary>z",
                                               "F11"}));
}

TEST(GtkMenuBar, WindowWithoutBarStillQuitsWithControlQ) {
    Built boot("Marbleck", /*with_bar=*/false);
    EXPECT_TRUE(boot.titles().empty());
    EXPECT_TRUE(gtk_accel_groups_activate(G_OBJECT(boot.window), GDK_KEY_q, GDK_CONTROL_MASK));
    EXPECT_EQ(boot.quits, 1);
}

TEST(GtkMenuBar, QuitItemQuits) {
    Built built("Marbleck");
    gtk_menu_item_activate(GTK_MENU_ITEM(built.item(0, 2)));
    EXPECT_EQ(built.quits, 1);
}

gboolean count_close_request(GtkWidget*, GdkEvent*, gpointer count) {
    ++*static_cast<int*>(count);
    return TRUE;  // keep the window for the test
}

TEST(GtkMenuBar, CloseWindowAsksToCloseTheWindowItActsOn) {
    Built built("Marbleck");
    Built other("Marbleck");
    gtk_widget_realize(built.window);
    gtk_widget_realize(other.window);
    int requests = 0, other_requests = 0;
    g_signal_connect(built.window, "delete-event", G_CALLBACK(count_close_request), &requests);
    g_signal_connect(other.window, "delete-event", G_CALLBACK(count_close_request), &other_requests);
    EXPECT_TRUE(gtk_accel_groups_activate(G_OBJECT(built.window), GDK_KEY_w, GDK_CONTROL_MASK));
    gtk_menu_item_activate(GTK_MENU_ITEM(built.item(1, 0)));  // File > Close Window
    while (g_main_context_iteration(nullptr, FALSE)) {}
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(other_requests, 0);
    EXPECT_EQ(built.quits, 0);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new PrivateDisplay);
    return RUN_ALL_TESTS();
}
