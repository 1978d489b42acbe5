#pragma once
// The native window for a description: style, size, title, transparency and placement. No content yet.

#import <AppKit/AppKit.h>

#include "toolkit/window_description.hpp"

namespace toolkit::cocoa {

// Created without being ordered on screen; the caller shows it when the description says so.
NSWindow* make_native_window(const WindowDescription& description);

}  // namespace toolkit::cocoa
