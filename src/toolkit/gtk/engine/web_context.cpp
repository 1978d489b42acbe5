/*
 * Turns one folder name into a data path and a cache path and builds a WebKit context around a
 * data manager that holds both. The name is checked before it is joined to a base, and both bases
 * are settled before the manager is made or a folder is created. Cookie storage is set on the
 * manager before the context is created from it.
 */
#include "toolkit/gtk/engine/web_context.hpp"

#include <glib/gstdio.h>

#include <string>

#include "toolkit/gtk/engine/data_folders.hpp"

namespace toolkit::gtk {
namespace {

// A base that ends in '/' gives a double slash, as in "/data/" and "app" to "/data//app", which
// Linux reads as the same folder.
std::string join(const std::string& base, std::string_view folder) {
    std::string path = base;
    path.append("/").append(folder);
    return path;
}

constexpr const char* no_data_folder =
    "no folder for website data: WebKit needs an absolute UTF-8 path, and neither the XDG folders nor the "
    "home folder give one";

}  // namespace

Result<std::string> website_data_directory(std::string_view folder) {
    if (!is_plain_segment(folder)) {
        return fail("the package name \"" + std::string(folder) + "\" cannot name a data folder");
    }
    const char* home = g_get_home_dir();
    // A null home is passed as empty text, since a string_view cannot be built from null; then
    // only the configured folder can be chosen.
    const auto data_base =
        website_data_base(g_get_user_data_dir(), home != nullptr ? home : "", ".local/share");
    if (!data_base) return fail(no_data_folder);
    return join(*data_base, folder);
}

Result<GObjectPtr<WebKitWebContext>> create_web_context(std::string_view folder) {
    // This call also checks `folder`, so the join with the cache base below relies on it having
    // succeeded.
    const auto data = website_data_directory(folder);
    if (!data) return base::forward_error(std::move(data));
    const char* home = g_get_home_dir();
    const auto cache_base = website_data_base(g_get_user_cache_dir(), home != nullptr ? home : "", ".cache");
    if (!cache_base) return fail(no_data_folder);
    const std::string& data_directory = *data;
    const std::string cache_directory = join(*cache_base, folder);

    auto manager = GObjectPtr<WebKitWebsiteDataManager>::adopt(
        webkit_website_data_manager_new("base-data-directory", data_directory.c_str(), "base-cache-directory",
                                        cache_directory.c_str(), nullptr));
    if (!manager) return fail("WebKit could not create the website data manager");

    // WebKitGTK keeps cookies in memory unless it is given a file. The folder is made here because the cookie
    // database is opened before WebKit creates its own folders; if it cannot be made, cookies stay in memory
    // and the application still runs.
    g_mkdir_with_parents(data_directory.c_str(), 0700);
    const std::string cookie_file = data_directory + "/cookies.sqlite";
    webkit_cookie_manager_set_persistent_storage(
        webkit_website_data_manager_get_cookie_manager(manager.get()), cookie_file.c_str(),
        WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);

    auto context =
        GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new_with_website_data_manager(manager.get()));
    if (!context) return fail("WebKit could not create the web context");
    return context;
}

}  // namespace toolkit::gtk
