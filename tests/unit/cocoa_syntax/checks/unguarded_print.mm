// Must fail the check: the web view's print operation of macOS 11 outside @available.
#import <WebKit/WebKit.h>

void print_page(WKWebView* view) {
    [[view printOperationWithPrintInfo:NSPrintInfo.sharedPrintInfo] runOperationModalForWindow:view.window
                                                                                      delegate:nil
                                                                                didRunSelector:nullptr
                                                                                   contextInfo:nullptr];
}
