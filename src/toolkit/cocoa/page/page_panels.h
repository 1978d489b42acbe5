#pragma once
// The panels a page can ask for: JavaScript's alert, confirm and prompt, and the file chooser of a file
// input. WKWebView shows none of them by itself; these are AppKit's standard panels.
//
// Each is a sheet on the page's window while that window is on screen, and an application-modal panel
// otherwise (a sheet on a hidden window could never be answered). `done` is called exactly once.

#import <WebKit/WebKit.h>

namespace toolkit::cocoa {

void show_alert(NSWindow* window, NSString* message, void (^done)(void));
void show_confirm(NSWindow* window, NSString* message, void (^done)(BOOL confirmed));
// `done` receives the text entered, or nil when the prompt was cancelled.
void show_prompt(NSWindow* window, NSString* prompt, NSString* default_text, void (^done)(NSString* text));
// `done` receives the files chosen, or nil when the choice was cancelled.
void show_open_panel(NSWindow* window, WKOpenPanelParameters* parameters,
                     void (^done)(NSArray<NSURL*>* files));

}  // namespace toolkit::cocoa
