// Must fail the check: the page zoom of macOS 11 set outside @available.
#import <WebKit/WebKit.h>

void enlarge(WKWebView* view) {
    view.pageZoom = 1.5;
}
