/*
 * Describes the boot window and the service window as plain data; nothing is created here. The
 * setup hook passes each description to AppHandle::create_window, the boot window's first. The
 * service window starts hidden, and its page-load callback later shows it and closes the boot
 * window. Both are looked up by the labels set here.
 */
#include "shell/windows.hpp"

#include <utility>

#include "assets/app_manifest.hpp"
#include "shell/background.hpp"
#include "shell/clipboard_permission.hpp"
#include "shell/download_policy.hpp"
#include "shell/media_permission.hpp"
#include "shell/navigation_policy.hpp"
#include "shell/new_window_handoff.hpp"
#include "shell/notification_permission.hpp"
#include "shell/reveal.hpp"
#include "shell/window_labels.hpp"
#include "shell/window_state_report.hpp"

namespace shell {
namespace {

// The title is the product's name as users see it.
std::string window_title() {
    return std::string(assets::app_manifest().product_name);
}

}  // namespace

toolkit::WindowDescription splash_window() {
    toolkit::WindowDescription splash;
    splash.label = SPLASH_LABEL;
    splash.content = toolkit::PackagedPath{"index.html"};
    splash.title = window_title();
    splash.inner_size = {420, 300};
    splash.centred = true;
    splash.resizable = false;
    splash.decorations = false;
    splash.transparent = true;
    // Visible from creation, unlike `main`, so something is on screen while the service loads.
    splash.visible = true;
    // The boot card has no title bar to grab: the whole card is where the user moves the window from.
    splash.drag_to_move = true;
    return splash;
}

toolkit::WindowDescription main_window(url::Url start_url, std::string marker_script,
                                       std::optional<std::string> start_origin, toolkit::AppHandle app) {
    toolkit::WindowDescription main;
    main.label = MAIN_LABEL;
    main.content = std::move(start_url);
    main.title = window_title();
    main.inner_size = {1440, 900};
    // The user can shrink the window from 1440 by 900 down to this size, not below it.
    main.min_inner_size = toolkit::Size{1024, 700};
    main.centred = true;
    main.resizable = true;
    main.decorations = true;
    main.transparent = false;
    main.background_for_appearance = background_for;
    // Stays hidden until reveal_main_window shows it, after a finished load or from the boot
    // timer.
    main.visible = false;
    main.document_start_script = std::move(marker_script);
    // The media, clipboard and download callbacks each take a copy of start_origin. The navigation
    // policy takes the original by move, so it has to come last of the four; a callback built
    // after it would see a moved-from value.
    main.on_media_permission = MediaPermission(start_origin);
    main.on_notifications_denied = NotificationsDenied();
    main.on_clipboard_read = ClipboardPermission(start_origin);
    main.on_download = DownloadPolicy(start_origin);
    main.on_navigation = NavigationPolicy(std::move(start_origin));
    main.on_new_window = new_window_handoff(std::move(app));
    main.on_page_load = reveal_on_page_load;
    main.recovery_page = toolkit::PackagedPath{"recovery.html"};
    main.remembered_state = toolkit::RememberedState{std::string(MAIN_LABEL), report_window_state_problem};
    return main;
}

}  // namespace shell
