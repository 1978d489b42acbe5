#include "toolkit/cocoa/page/page_find.h"

@implementation ToolkitPageFind {
    __weak WKWebView* _webView;
    NSString* _text;
}

- (instancetype)initWithWebView:(WKWebView*)webView {
    self = [super init];
    if (self != nil) _webView = webView;
    return self;
}

- (void)ask {
    WKWebView* webView = _webView;
    NSWindow* window = webView.window;
    // One sheet at a time: a second would wait behind the first, and a hidden window can show none.
    if (window == nil || !window.visible || window.attachedSheet != nil) return;
    NSAlert* alert = [[NSAlert alloc] init];
    alert.messageText = @"Find";
    [alert addButtonWithTitle:@"Find"];
    [alert addButtonWithTitle:@"Cancel"];
    NSTextField* field = [[NSTextField alloc] initWithFrame:NSMakeRect(0, 0, 300, 24)];
    field.stringValue = _text != nil ? _text : @"";
    alert.accessoryView = field;
    alert.window.initialFirstResponder = field;
    __weak ToolkitPageFind* weakSelf = self;
    [alert beginSheetModalForWindow:window
                  completionHandler:^(NSModalResponse response) {
                    ToolkitPageFind* strongSelf = weakSelf;
                    if (strongSelf == nil || response != NSAlertFirstButtonReturn) return;
                    if (field.stringValue.length == 0) return;
                    strongSelf->_text = [field.stringValue copy];
                    [strongSelf findBackwards:NO];
                  }];
}

- (void)findNext {
    if (_text == nil) {
        [self ask];
        return;
    }
    [self findBackwards:NO];
}

- (void)findPrevious {
    if (_text == nil) {
        [self ask];
        return;
    }
    [self findBackwards:YES];
}

- (void)findBackwards:(BOOL)backwards {
    WKWebView* webView = _webView;
    if (webView == nil || _text == nil) return;
    WKFindConfiguration* configuration = [[WKFindConfiguration alloc] init];
    configuration.backwards = backwards;
    configuration.caseSensitive = NO;
    configuration.wraps = YES;
    [webView findString:_text
        withConfiguration:configuration
        completionHandler:^(WKFindResult* result) {
          if (!result.matchFound) NSBeep();
        }];
}

@end
