#include "toolkit/gtk/windows/web_window.hpp"

#include <string>
#include <utility>
#include <variant>

#include "toolkit/app.hpp"
#include "toolkit/backend/navigation/packaged_address.hpp"
#include "toolkit/backend/recovery/recovery_document.hpp"
#include "toolkit/gtk/app/gtk_app.hpp"
#include "toolkit/gtk/appearance/page_default_text.hpp"
#include "toolkit/gtk/page/media_permission.hpp"
#include "toolkit/gtk/page/notification_permission.hpp"
#include "toolkit/gtk/window_state/window_placement.hpp"
#include "toolkit/gtk/window_state/window_state_store.hpp"
#include "toolkit/gtk/windows/drag_to_move.hpp"
#include "toolkit/gtk/windows/hidden_layout.hpp"
#include "toolkit/gtk/windows/wayland_surface.hpp"

namespace toolkit::gtk {
namespace {

GdkRGBA to_gdk(Rgba colour) {
    return GdkRGBA{colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, colour.alpha / 255.0};
}

GObjectPtr<WebKitWebView> make_web_view(WebKitWebContext* context, const std::optional<std::string>& script) {
    auto content = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    use_legible_default_text(content.get());
    if (script) {
        g_autoptr(WebKitUserScript) user_script =
            webkit_user_script_new(script->c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content.get(), user_script);
    }
    return GObjectPtr<WebKitWebView>::adopt(WEBKIT_WEB_VIEW(g_object_new(
        WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content.get(), nullptr)));
}

// Transparency needs an RGBA visual, set before the window is realised. A screen without one still gets
// its window, painted opaque by the X server where nothing is drawn.
void make_transparent(GtkWindow* window, WebKitWebView* view) {
    GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(GTK_WIDGET(window)));
    if (visual != nullptr) gtk_widget_set_visual(GTK_WIDGET(window), visual);
    gtk_widget_set_app_paintable(GTK_WIDGET(window), TRUE);
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view, &clear);
}

std::string address_of(const Content& content) {
    if (const auto* packaged = std::get_if<PackagedPath>(&content)) return packaged_uri(packaged->path);
    return std::string(std::get<url::Url>(content).href());
}

// A window closed from inside one of its own signals (a Resized listener runs in its size-allocate) is
// destroyed while GTK still has code to run on it after the handler returns, and our references can be the
// last ones: they go once the main loop is back in charge.
struct NativeRemains {
    GObjectPtr<GtkWindow> window;
    GObjectPtr<GtkBox> content_box;
    GObjectPtr<WebKitWebView> view;
    GObjectPtr<GtkCssProvider> background;
};

void release_when_idle(NativeRemains remains) {
    g_idle_add_full(
        G_PRIORITY_DEFAULT, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; },
        new NativeRemains(std::move(remains)),
        [](gpointer data) { delete static_cast<NativeRemains*>(data); });
}

// A page's agreement arrives inside one of WebKit's signals on its view; the window goes once that is over.
void destroy_when_idle(std::weak_ptr<WebWindow> window) {
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            if (auto live = static_cast<std::weak_ptr<WebWindow>*>(data)->lock()) {
                if (GtkWindow* native = live->native_window()) gtk_widget_destroy(GTK_WIDGET(native));
            }
            return G_SOURCE_REMOVE;
        },
        new std::weak_ptr<WebWindow>(std::move(window)),
        [](gpointer data) { delete static_cast<std::weak_ptr<WebWindow>*>(data); });
}

}  // namespace

Result<std::shared_ptr<WebWindow>> WebWindow::create(std::shared_ptr<GtkApp> app, WebKitWebContext* context,
                                                     WindowDescription description) {
    auto view = make_web_view(context, description.document_start_script);
    if (!view) return fail("WebKit could not create a web view");
    auto window = GObjectPtr<GtkWindow>::retain(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL)));
    auto box = GObjectPtr<GtkBox>::adopt(GTK_BOX(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)));
    // Packed at the end, so a menu bar packed at the start sits above it.
    gtk_box_pack_end(box.get(), GTK_WIDGET(view.get()), TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window.get()), GTK_WIDGET(box.get()));

    gtk_window_set_title(window.get(), description.title.c_str());
    gtk_window_set_decorated(window.get(), description.decorations);
    use_application_id(window.get(), app->context().application_id);
    if (!description.decorations) prepare_undecorated_wayland_surface(window.get());
    std::unique_ptr<WindowStateStore> memory;
    if (description.remembered_state) {
        memory =
            std::make_unique<WindowStateStore>(app->package_name(), std::move(*description.remembered_state));
    }
    place_window(window.get(), box.get(), description, memory ? memory->remembered() : std::nullopt);
    if (description.transparent) make_transparent(window.get(), view.get());
    if (description.drag_to_move) move_window_on_primary_drag(view.get());

    const AppMenu* menu = app->menu();
    auto self = std::make_shared<WebWindow>(std::move(app), description.label, std::move(window),
                                            std::move(box), std::move(view));
    self->asks_page_ = std::holds_alternative<url::Url>(description.content);
    self->connect_window_events();
    self->connect_web_view(description, context);
    if (description.transparent) {
        self->shape_ = std::make_unique<UncompositedShape>(self->native_window(), self->web_view());
    }
    if (memory) memory->follow(self->native_window(), self->web_view());
    self->memory_ = std::move(memory);

    if (description.background_for_appearance && !description.transparent) {
        // A failure here is the caller's to hear of when it sets the background itself.
        (void)self->set_background_impl(description.background_for_appearance(self->app_->appearance()));
    }
    const std::string address = address_of(description.content);
    webkit_web_view_load_uri(self->web_view(), address.c_str());
    // Every window gets the application's accelerators; only a decorated one shows the menu bar. Built once
    // the load has started: the page's first request does not wait for the menus, and the bar is still in
    // place before the window is first shown.
    if (menu != nullptr)
        menu->install(self->native_window(), description.decorations ? self->content_box() : nullptr);
    gtk_widget_show_all(GTK_WIDGET(self->content_box()));
    if (description.visible) {
        gtk_window_present(self->native_window());
        // GDK holds the map request in Xlib's buffer until the main loop next goes idle; a caller that goes
        // on to create more windows in the same turn would keep this one off the screen until it is done.
        gdk_display_flush(gtk_widget_get_display(GTK_WIDGET(self->native_window())));
    } else {
        lay_out_while_hidden(self->native_window());
    }
    return self;
}

WebWindow::WebWindow(std::shared_ptr<GtkApp> app, std::string label, GObjectPtr<GtkWindow> window,
                     GObjectPtr<GtkBox> content_box, GObjectPtr<WebKitWebView> view)
    : app_(std::move(app)),
      label_(std::move(label)),
      window_(std::move(window)),
      content_box_(std::move(content_box)),
      view_(std::move(view)) {}

void WebWindow::connect_web_view(WindowDescription& description, WebKitWebContext* context) {
    activity_feed_ = std::make_unique<UserActivityFeed>(view_.get(), user_activity_);
    new_windows_ = std::make_unique<NewWindowRequests>(view_.get(), std::move(description.on_new_window),
                                                       user_activity_);
    printing_ = std::make_unique<PagePrinting>(view_.get(), window_.get(), user_activity_);
    navigations_ = std::make_unique<NavigationDecisions>(view_.get(), std::move(description.on_navigation),
                                                         *new_windows_);
    answer_media_requests(view_.get(), std::move(description.on_media_permission));
    deny_notification_requests(view_.get(), std::move(description.on_notifications_denied));
    clipboard_reads_ =
        std::make_unique<ClipboardReads>(view_.get(), std::move(description.on_clipboard_read));
    notifications_ = std::make_unique<DesktopNotifications>(
        view_.get(), window_.get(),
        NotificationSender{.icon_name = app_->package_name(),
                           .desktop_entry = app_->context().application_id});
    page_loads_ =
        std::make_unique<PageLoadReports>(view_.get(), std::move(description.on_page_load), weak_from_this());
    if (description.recovery_page) {
        if (auto page = backend::recovery_document_template(app_->context(), *description.recovery_page)) {
            recovery_ = std::make_unique<WebViewRecovery>(view_.get(), std::move(*page), *page_loads_,
                                                          [app = app_.get()] { return app->quitting(); });
        }
    }
    downloads_ = std::make_unique<Downloads>(context, view_.get(), content_box_.get(),
                                             std::move(description.on_download), user_activity_, app_);
    close_request_ = std::make_unique<PageCloseRequest>(
        window_.get(), view_.get(), [weak = weak_from_this()] { destroy_when_idle(weak); },
        [weak = weak_from_this()] {
            if (auto window = weak.lock()) window->app_->window_kept_open();
        });
}

void WebWindow::connect_window_events() {
    delete_event_ = SignalConnection(window_.get(), "delete-event", G_CALLBACK(on_delete_event), this);
    destroy_ = SignalConnection(window_.get(), "destroy", G_CALLBACK(on_destroy), this);
    size_allocate_ = SignalConnection(window_.get(), "size-allocate", G_CALLBACK(on_size_allocate), this);
    active_changed_ =
        SignalConnection(window_.get(), "notify::is-active", G_CALLBACK(on_active_changed), this);
}

void WebWindow::save_state() {
    if (memory_) memory_->save_now();
}

void WebWindow::raise(const WindowEvent& event) {
    listeners_.deliver(event);
}

Result<> WebWindow::show_impl() {
    gtk_widget_show(GTK_WIDGET(window_.get()));
    gtk_window_present(window_.get());
    return {};
}

Result<> WebWindow::focus_impl() {
    GtkWidget* widget = GTK_WIDGET(window_.get());
    if (!gtk_widget_get_visible(widget)) return {};
    GdkWindow* native = gtk_widget_get_window(widget);
    if (native == nullptr || (gdk_window_get_state(native) & GDK_WINDOW_STATE_ICONIFIED) != 0) return {};
    gtk_window_present_with_time(window_.get(), gtk_get_current_event_time());
    return {};
}

Result<> WebWindow::close_impl() {
    // The delete event a window manager's close button sends, delivered now: gtk_window_close would queue it
    // for a later turn of the loop, and the reveal shows one window and closes the other in the same turn.
    // A window created hidden and never shown is realised first, so that the event has a native target.
    GtkWidget* widget = GTK_WIDGET(window_.get());
    gtk_widget_realize(widget);
    g_autoptr(GdkEvent) event = gdk_event_new(GDK_DELETE);
    // gdk_event_free drops this reference.
    event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    event->any.send_event = TRUE;
    gtk_main_do_event(event);
    return {};
}

Result<Appearance> WebWindow::appearance_impl() const {
    return app_->appearance();
}

Result<> WebWindow::set_background_impl(Rgba colour) {
    const GdkRGBA rgba = to_gdk(colour);
    g_autofree gchar* css_colour = gdk_rgba_to_string(&rgba);
    const std::string css = std::string("window { background-color: ") + css_colour + "; }";

    if (!background_) {
        background_ = GObjectPtr<GtkCssProvider>::adopt(gtk_css_provider_new());
        gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window_.get())),
                                       GTK_STYLE_PROVIDER(background_.get()),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    g_autoptr(GError) error = nullptr;
    if (!gtk_css_provider_load_from_data(background_.get(), css.c_str(), -1, &error)) {
        std::string description = "GTK refused the window background: ";
        description += error != nullptr ? error->message : "unknown CSS error";
        return fail(std::move(description));
    }
    // A window realised while hidden keeps the colour its X window was given then; without a compositor the
    // server fills the window with it when it maps, before GTK draws.
    if (GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window_.get()))) {
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gdk_window_set_background_rgba(native, &rgba);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
    webkit_web_view_set_background_color(view_.get(), &rgba);
    return {};
}

void WebWindow::add_listener_impl(WindowListener listener) {
    listeners_.add(std::move(listener));
}

AppHandle WebWindow::app_impl() const {
    return AppHandle(app_);
}

// Every close request (the window manager's close button, Close Window, quitting, close()) comes here.
gboolean WebWindow::on_delete_event(GtkWidget*, GdkEvent*, gpointer self) {
    auto& window = *static_cast<WebWindow*>(self);
    // Kept now, while the window is still where the user left it; a page may yet keep it open.
    window.save_state();
    window.app_->window_close_requested(window.label_);
    if (!window.asks_page_) return FALSE;  // GTK destroys the window
    window.close_request_->ask();
    return TRUE;
}

void WebWindow::on_destroy(GtkWidget*, gpointer self) {
    static_cast<WebWindow*>(self)->destroyed();
}

void WebWindow::on_size_allocate(GtkWidget* widget, GdkRectangle*, gpointer self) {
    auto& window = *static_cast<WebWindow*>(self);
    gint width = 0, height = 0;
    gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
    const Size size{static_cast<std::uint32_t>(width < 0 ? 0 : width),
                    static_cast<std::uint32_t>(height < 0 ? 0 : height)};
    if (window.last_size_ == size) return;
    window.last_size_ = size;
    window.raise(Resized{size});
}

void WebWindow::on_active_changed(GObject* native, GParamSpec*, gpointer self) {
    static_cast<WebWindow*>(self)->raise(FocusChanged{gtk_window_is_active(GTK_WINDOW(native)) != FALSE});
}

// "destroy" runs before GTK destroys the children, so the web view's handlers are gone before the view
// is torn down and no callback sees a dying view.
void WebWindow::destroyed() {
    auto keep_alive = shared_from_this();
    if (recovery_) recovery_->release();
    save_state();
    memory_.reset();
    close_request_->release();
    if (shape_) shape_->release();
    page_loads_->release();
    downloads_->release();
    notifications_.reset();
    clipboard_reads_->release();
    activity_feed_->release();
    printing_->release();
    navigations_->release();
    new_windows_->release();
    size_allocate_.disconnect();
    active_changed_.disconnect();
    delete_event_.disconnect();
    destroy_.disconnect();
    // From here on the window counts as destroyed, also for its Destroyed listeners.
    NativeRemains remains{std::move(window_), std::move(content_box_), std::move(view_),
                          std::move(background_)};
    if (app_->quitting()) {
        // Found here (WebKitGTK 2.50): a page that has been full screen leaves WebKit's UI side with work
        // that still reaches the web view after the view's page is closed, run when its web process ends;
        // with the view freed by then, the process crashes on its way out. On quitting the web processes end
        // while the website data is written (website_data_flush.hpp), so a closing window's view stays until
        // the exit.
        app_->keep_until_exit(std::make_shared<NativeRemains>(std::move(remains)));
    } else {
        release_when_idle(std::move(remains));
    }

    raise(Destroyed{});
    // Listeners may hold handles to this window or the application; dropping them breaks those cycles.
    listeners_.clear();
    app_->window_destroyed(label_);
}

}  // namespace toolkit::gtk
