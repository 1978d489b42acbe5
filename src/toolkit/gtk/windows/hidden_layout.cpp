#include "toolkit/gtk/windows/hidden_layout.hpp"

#include <algorithm>

namespace toolkit::gtk {

void lay_out_while_hidden(GtkWindow* window) {
    GtkWidget* widget = GTK_WIDGET(window);
    gint width = 0, height = 0;
    gtk_window_get_default_size(window, &width, &height);
    // A window that cannot be resized has no default size of its own: its content's request is its size.
    GtkRequisition natural{};
    gtk_widget_get_preferred_size(widget, nullptr, &natural);
    GtkAllocation allocation{
        .x = 0, .y = 0, .width = std::max(width, natural.width), .height = std::max(height, natural.height)};
    gtk_widget_realize(widget);
    gtk_widget_size_allocate(widget, &allocation);
    // Where GTK draws the decorations itself (Wayland), the window's allocation also holds their shadows and
    // title bar, which a shown window gets on top of its default size (its request already counts them): add
    // them so that the content is laid out at the size it will be shown at.
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
    if (child == nullptr) return;
    GtkAllocation content{};
    gtk_widget_get_allocation(child, &content);
    const gint decorations_width = allocation.width - content.width;
    const gint decorations_height = allocation.height - content.height;
    if (decorations_width <= 0 && decorations_height <= 0) return;
    allocation.width = std::max(width + decorations_width, natural.width);
    allocation.height = std::max(height + decorations_height, natural.height);
    gtk_widget_size_allocate(widget, &allocation);
}

}  // namespace toolkit::gtk
