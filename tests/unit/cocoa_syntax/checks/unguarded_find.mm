// Must fail the check: the web view's search of macOS 11 outside @available.
#import <WebKit/WebKit.h>

void find_word(WKWebView* view) {
    [view findString:@"word"
        withConfiguration:nil
        completionHandler:^(id){
        }];
}
