#pragma once
// Start-up frees much of what it allocated (GTK's theme parsing, the window icon list, WebKit's own set-up)
// in the middle of the heap, where glibc keeps the pages as its own instead of giving them back: the
// application would hold them for its whole life.

namespace toolkit::gtk {

// Gives the heap's free pages back to the system once the main loop has nothing more urgent to do.
void return_freed_memory_when_idle();

}  // namespace toolkit::gtk
