/*
 * Runs malloc_trim once from a low-priority idle source, so that idle work queued at default
 * priority goes first.
 */
#include "toolkit/gtk/app/freed_memory.hpp"

#include <glib.h>
#include <malloc.h>

namespace toolkit::gtk {

void return_freed_memory_when_idle() {
    g_idle_add_full(
        G_PRIORITY_LOW,
        [](gpointer) -> gboolean {
            malloc_trim(0);
            return G_SOURCE_REMOVE;
        },
        nullptr, nullptr);
}

}  // namespace toolkit::gtk
