#include "toolkit/gtk/page_color_scheme.hpp"

namespace toolkit::gtk {

// A user style sheet, so any color-scheme a page sets wins over it. In dark appearance the engine paints
// the canvas of a page that styles nothing in its own dark grey; a page that gives its root a transparent
// background, and every moment before a page paints, still shows the web view's background colour.
void use_engine_color_scheme(WebKitUserContentManager* content) {
    WebKitUserStyleSheet* sheet = webkit_user_style_sheet_new(":root { color-scheme: light dark; }",
                                                              WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                              WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(content, sheet);
    webkit_user_style_sheet_unref(sheet);
}

}  // namespace toolkit::gtk
