#include "toolkit/cocoa/recovery/web_view_recovery.h"

#import <Network/Network.h>

#include <optional>
#include <utility>

#include "toolkit/backend/recovery/recovery_document.hpp"
#include "toolkit/backend/recovery/recovery_schedule.hpp"
#include "toolkit/cocoa/support/foundation_values.hpp"

namespace {

using toolkit::backend::RecoveryCause;

// WebKit passes on the URL loading system's errors (NSURLErrorDomain), and its own for a load that a policy
// decision ended (WebKitErrorDomain: 102 is a frame load interrupted by a policy change).
RecoveryCause classify(NSError* error) {
    if (error == nil) return RecoveryCause::other;
    if ([error.domain isEqualToString:WKErrorDomain] || [error.domain isEqualToString:@"WebKitErrorDomain"]) {
        return RecoveryCause::blocked;
    }
    if (![error.domain isEqualToString:NSURLErrorDomain]) return RecoveryCause::other;
    switch (error.code) {
        case NSURLErrorCancelled:
            return RecoveryCause::cancelled;
        case NSURLErrorCannotConnectToHost:
        case NSURLErrorNotConnectedToInternet:
        case NSURLErrorInternationalRoamingOff:
        case NSURLErrorCallIsActive:
        case NSURLErrorDataNotAllowed:
            return RecoveryCause::refused;
        case NSURLErrorCannotFindHost:
        case NSURLErrorDNSLookupFailed:
            return RecoveryCause::unresolved;
        case NSURLErrorTimedOut:
            return RecoveryCause::timed_out;
        case NSURLErrorNetworkConnectionLost:
            return RecoveryCause::reset;
        case NSURLErrorSecureConnectionFailed:
        case NSURLErrorServerCertificateHasBadDate:
        case NSURLErrorServerCertificateUntrusted:
        case NSURLErrorServerCertificateHasUnknownRoot:
        case NSURLErrorServerCertificateNotYetValid:
        case NSURLErrorClientCertificateRejected:
        case NSURLErrorClientCertificateRequired:
            return RecoveryCause::insecure;
        default:
            return RecoveryCause::other;
    }
}

std::string host_of(NSURL* address) {
    const auto parsed = toolkit::cocoa::parse_address(address);
    return parsed ? std::string(parsed->host()) : std::string();
}

}  // namespace

@implementation ToolkitWebViewRecovery {
    __weak WKWebView* _view;
    std::string _template;
    std::function<bool()> _quitting;
    toolkit::backend::RecoverySchedule _recovery;
    NSURL* _address;              // the page the window has, or the one that failed
    WKNavigation* _recoveryPage;  // the navigation of the recovery page on show, if any
    NSUInteger _retryGeneration;  // a scheduled retry runs only while this is unchanged
    NSUInteger _earlyGeneration;  // likewise for the retry a network change brought forward
    BOOL _retryPending;
    BOOL _committed;  // a page (not the recovery page) has committed
    nw_path_monitor_t _monitor;
    BOOL _pathSeen;
}

- (instancetype)initWithWebView:(WKWebView*)view
                   pageTemplate:(std::string)pageTemplate
                        address:(NSURL*)address
                       quitting:(std::function<bool()>)quitting {
    self = [super init];
    if (self != nil) {
        _view = view;
        _template = std::move(pageTemplate);
        _address = address;
        _quitting = std::move(quitting);
        [self watchNetworkPath];
    }
    return self;
}

- (void)watchNetworkPath {
    _monitor = nw_path_monitor_create();
    __weak ToolkitWebViewRecovery* weakSelf = self;
    nw_path_monitor_set_update_handler(_monitor, ^(nw_path_t path) {
      [weakSelf networkPathChanged:nw_path_get_status(path)];
    });
    nw_path_monitor_set_queue(_monitor, dispatch_get_main_queue());
    nw_path_monitor_start(_monitor);
}

- (void)networkPathChanged:(nw_path_status_t)status {
    // The monitor reports the current path once when it starts: that is no change.
    if (!_pathSeen) {
        _pathSeen = YES;
        return;
    }
    if (status != nw_path_status_satisfied || !_retryPending) return;
    // Each change moves the early retry on, so a network that flaps is waited out.
    const auto now = toolkit::backend::RecoverySchedule::Clock::now();
    const auto early = _recovery.network_changed(now);
    const NSUInteger generation = ++_earlyGeneration;
    if (!early) return;
    const auto delay = std::chrono::ceil<std::chrono::milliseconds>(*early - now);
    __weak ToolkitWebViewRecovery* weakSelf = self;
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(delay.count()) * NSEC_PER_MSEC),
                   dispatch_get_main_queue(), ^{
                     ToolkitWebViewRecovery* recovery = weakSelf;
                     if (recovery != nil) [recovery retryEarlyIfStill:generation];
                   });
}

- (void)retryEarlyIfStill:(NSUInteger)generation {
    if (!_retryPending || generation != _earlyGeneration) return;
    _recovery.early_retry_made();
    [self retry];
}

- (void)invalidate {
    [self cancelRetry];
    if (_monitor != nil) nw_path_monitor_cancel(_monitor);
    _monitor = nil;
}

- (BOOL)isRecoveryPage:(WKNavigation*)navigation {
    return navigation != nil && navigation == _recoveryPage;
}

- (void)navigationStarted:(WKNavigation*)navigation {
    // Anything else that starts (the retry itself, another navigation) takes the place of a retry to come.
    if (![self isRecoveryPage:navigation]) [self cancelRetry];
}

- (void)navigationCommitted:(WKNavigation*)navigation {
    if ([self isRecoveryPage:navigation]) return;
    _recoveryPage = nil;
    _committed = YES;
    WKWebView* view = _view;
    if (view.URL != nil) _address = view.URL;
}

- (void)navigationFinished:(WKNavigation*)navigation {
    if (![self isRecoveryPage:navigation]) _recovery.page_loaded();
}

- (BOOL)navigationFailed:(NSError*)error {
    const auto page = toolkit::backend::recovery_kind_for(classify(error));
    if (!page) return NO;
    NSURL* failed = error.userInfo[NSURLErrorFailingURLErrorKey];
    if (failed != nil) _address = failed;
    if (_address == nil) return NO;
    [self show:*page];
    [self retryAfter:_recovery.load_failed(toolkit::backend::RecoverySchedule::Clock::now())];
    return YES;
}

- (BOOL)takeReload:(WKNavigationAction*)action {
    if (_recoveryPage == nil || action.navigationType != WKNavigationTypeReload) return NO;
    if (action.targetFrame != nil && !action.targetFrame.isMainFrame) return NO;
    [self retry];
    return YES;
}

- (void)webContentProcessEnded {
    if (_quitting && _quitting()) return;
    [self cancelRetry];
    WKWebView* view = _view;
    if (view == nil) return;
    if (_recovery.web_process_ended(toolkit::backend::RecoverySchedule::Clock::now()) ==
        toolkit::backend::RecoverySchedule::AfterCrash::reload) {
        // A reload of the recovery page would load that page again, and before the first commit there is
        // nothing to reload: then the address the page stands for is loaded.
        if (_committed && _recoveryPage == nil) {
            [view reload];
        } else if (_address != nil) {
            [view loadRequest:[NSURLRequest requestWithURL:_address]];
        }
        return;
    }
    if (view.URL != nil && _recoveryPage == nil) _address = view.URL;
    if (_address != nil) [self show:toolkit::backend::RecoveryKind::crashed];
}

// At the failed address as its base, so that the view's address stays the failed one.
- (void)show:(toolkit::backend::RecoveryKind)page {
    WKWebView* view = _view;
    const std::string html = toolkit::backend::fill_recovery_document(_template, page, host_of(_address));
    NSString* text = toolkit::cocoa::to_ns_string(html);
    if (view == nil || text == nil) return;
    _recoveryPage = [view loadHTMLString:text baseURL:_address];
}

- (void)retryAfter:(std::chrono::milliseconds)delay {
    [self cancelRetry];
    _retryPending = YES;
    const NSUInteger generation = _retryGeneration;
    __weak ToolkitWebViewRecovery* weakSelf = self;
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(delay.count()) * NSEC_PER_MSEC),
                   dispatch_get_main_queue(), ^{
                     ToolkitWebViewRecovery* recovery = weakSelf;
                     if (recovery != nil) [recovery retryIfStill:generation];
                   });
}

- (void)retryIfStill:(NSUInteger)generation {
    if (_retryPending && generation == _retryGeneration) [self retry];
}

- (void)cancelRetry {
    _retryPending = NO;
    ++_retryGeneration;
    ++_earlyGeneration;
}

- (void)retry {
    [self cancelRetry];
    WKWebView* view = _view;
    if (view == nil || _address == nil) return;
    [view loadRequest:[NSURLRequest requestWithURL:_address]];
}

@end
