// Must fail the check: the Fullscreen API switch of macOS 12.3 set outside @available.
#import <WebKit/WebKit.h>

void allow_full_screen(WKWebViewConfiguration* configuration) {
    configuration.preferences.elementFullscreenEnabled = YES;
}
