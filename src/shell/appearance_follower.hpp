#pragma once

#include "toolkit/window.hpp"

namespace shell {

// The window-event listener that repaints `main` on every appearance change, with no comparison to the
// colour it has. A failed repaint writes one line; the next change tries again. Other events are ignored.
toolkit::WindowListener follow_appearance(toolkit::Window main);

}  // namespace shell
