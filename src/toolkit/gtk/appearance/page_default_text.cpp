#include "toolkit/gtk/appearance/page_default_text.hpp"

namespace toolkit::gtk {
namespace {

// Only text and link colours, the engine's own dark ones. A color-scheme here would do more: with a dark
// scheme on the root, the engine paints its own canvas grey wherever a page paints no background, and the
// web view's background no longer shows. A user sheet's plain declarations lose to any page's own.
constexpr const char* dark_text =
    "@media (prefers-color-scheme: dark) {"
    " :root { color: #FFFFFF; }"
    " :link { color: #9E9EFF; }"
    " :visited { color: #D0ADF0; }"
    " :any-link:active { color: #FF453A; }"
    " }";

}  // namespace

void use_legible_default_text(WebKitUserContentManager* content) {
    g_autoptr(WebKitUserStyleSheet) sheet = webkit_user_style_sheet_new(
        dark_text, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(content, sheet);
}

}  // namespace toolkit::gtk
