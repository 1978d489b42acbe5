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
    GtkAllocation allocation{0, 0, std::max(width, natural.width), std::max(height, natural.height)};
    gtk_widget_realize(widget);
    gtk_widget_size_allocate(widget, &allocation);
}

}  // namespace toolkit::gtk
