#include "toolkit/cocoa/page/page_panels.h"

namespace toolkit::cocoa {
namespace {

bool on_screen(NSWindow* window) {
    return window != nil && window.visible;
}

void present(NSAlert* alert, NSWindow* window, void (^answered)(NSModalResponse response)) {
    if (on_screen(window)) {
        [alert beginSheetModalForWindow:window completionHandler:answered];
    } else {
        answered([alert runModal]);
    }
}

NSAlert* alert_with(NSString* message, NSArray<NSString*>* buttons) {
    NSAlert* alert = [[NSAlert alloc] init];
    alert.messageText = message != nil ? message : @"";
    for (NSString* title in buttons) [alert addButtonWithTitle:title];
    return alert;
}

}  // namespace

void show_alert(NSWindow* window, NSString* message, void (^done)(void)) {
    present(alert_with(message, @[ @"OK" ]), window, ^(NSModalResponse) {
      done();
    });
}

void show_confirm(NSWindow* window, NSString* message, void (^done)(BOOL confirmed)) {
    present(alert_with(message, @[ @"OK", @"Cancel" ]), window, ^(NSModalResponse response) {
      done(response == NSAlertFirstButtonReturn);
    });
}

void show_prompt(NSWindow* window, NSString* prompt, NSString* default_text, void (^done)(NSString* text)) {
    NSAlert* alert = alert_with(prompt, @[ @"OK", @"Cancel" ]);
    NSTextField* field = [[NSTextField alloc] initWithFrame:NSMakeRect(0, 0, 300, 24)];
    field.stringValue = default_text != nil ? default_text : @"";
    alert.accessoryView = field;
    alert.window.initialFirstResponder = field;
    present(alert, window, ^(NSModalResponse response) {
      done(response == NSAlertFirstButtonReturn ? field.stringValue : nil);
    });
}

void show_open_panel(NSWindow* window, WKOpenPanelParameters* parameters,
                     void (^done)(NSArray<NSURL*>* files)) {
    NSOpenPanel* panel = [NSOpenPanel openPanel];
    panel.canChooseFiles = YES;
    panel.canChooseDirectories = parameters.allowsDirectories;
    panel.allowsMultipleSelection = parameters.allowsMultipleSelection;
    // The panel keeps the handler only until it has called it, so capturing the panel makes no lasting cycle.
    void (^answered)(NSModalResponse) = ^(NSModalResponse response) {
      done(response == NSModalResponseOK ? panel.URLs : nil);
    };
    if (on_screen(window)) {
        [panel beginSheetModalForWindow:window completionHandler:answered];
    } else {
        answered([panel runModal]);
    }
}

}  // namespace toolkit::cocoa
