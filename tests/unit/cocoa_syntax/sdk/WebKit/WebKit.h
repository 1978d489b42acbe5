/*
 * Describes an embedded web view and the objects it talks to. A WKWebViewConfiguration gathers the
 * data store, user scripts, preferences and scheme handlers, and a WKWebView is then created from
 * it. The view reports back through two weak delegates, one for navigation and downloads, the
 * other for new windows, page dialogs, file choosing and capture permission. Many delegate
 * messages carry a block through which the answer is returned, at once or later; it must be called
 * exactly once on every route, because WebKit raises an exception when such a block is called
 * twice or dropped uncalled.
 */
#pragma once
// Declarations of the WebKit (WKWebView) API that the Cocoa backend uses, and a few of its neighbours,
// written from Apple's documentation: names, types, nullability (non-null unless marked) and the macOS
// version each appeared in where that is later than 10.15.

#import <AppKit/AppKit.h>

// Two markers below depart from the non-null default. With null_unspecified, as on the
// WKNavigation arguments, the compiler says nothing about nil either way; with null_resettable a
// setter takes nil while the getter does not return it.
NS_ASSUME_NONNULL_BEGIN

@class WKWebView, WKWebViewConfiguration, WKNavigation, WKDownload;

// WebKit's own failures use this domain while network failures arrive under NSURLErrorDomain, so
// an error handler has to tell the two apart before reading the code.
extern "C" NSString* const WKErrorDomain API_AVAILABLE(macos(10.10));

@interface WKSecurityOrigin : NSObject
@property(readonly, copy) NSString* protocol;
@property(readonly, copy) NSString* host;
// 0 stands for the default port of the protocol, so text built from an origin should leave the
// port out in that case.
@property(readonly) NSInteger port;
@end

@interface WKFrameInfo : NSObject <NSCopying>
@property(readonly, getter=isMainFrame) BOOL mainFrame;
@property(readonly, copy) NSURLRequest* request;
@property(readonly) WKSecurityOrigin* securityOrigin;
@end

@interface WKNavigation : NSObject
@end

typedef NS_ENUM(NSInteger, WKNavigationType) {
    // Counts up from 0, which makes WKNavigationTypeFormResubmitted 4; WKNavigationTypeOther lies
    // outside that run at -1, so the value must be kept in a signed type.
    WKNavigationTypeLinkActivated,
    WKNavigationTypeFormSubmitted,
    WKNavigationTypeBackForward,
    WKNavigationTypeReload,
    WKNavigationTypeFormResubmitted,
    WKNavigationTypeOther = -1,
};

@interface WKNavigationAction : NSObject
@property(readonly, copy) WKFrameInfo* sourceFrame;
// Nil when the navigation is meant for a new window, as with a link whose target is _blank. A
// message to nil returns NO, so targetFrame.mainFrame alone cannot tell a new window from a
// subframe; test for nil first.
@property(nullable, readonly, copy) WKFrameInfo* targetFrame;
@property(readonly) WKNavigationType navigationType;
@property(readonly, copy) NSURLRequest* request;
@property(readonly) NSEventModifierFlags modifierFlags;
@property(readonly) NSInteger buttonNumber;
// YES when the page itself asked for a download, as with a link that has the download attribute.
// Reading it needs an @available check, like the download policy that answers it.
@property(readonly) BOOL shouldPerformDownload API_AVAILABLE(macos(11.3));
@end

@interface WKNavigationResponse : NSObject
@property(readonly, getter=isForMainFrame) BOOL forMainFrame;
// Typed as the base class, which has no status code. Check isKindOfClass: for NSHTTPURLResponse
// before casting, since responses of other schemes need not be of that class.
@property(readonly, copy) NSURLResponse* response;
// NO means the view cannot display the content, so allowing the response would not show it; the
// choice is then between a download and cancelling.
@property(readonly) BOOL canShowMIMEType;
@end

typedef NS_ENUM(NSInteger, WKNavigationActionPolicy) {
    // Only the download value has a later availability, so the type and the other two values can
    // be used without a check. The values are 0, 1 and 2, so a zero-initialised policy cancels.
    WKNavigationActionPolicyCancel,
    WKNavigationActionPolicyAllow,
    WKNavigationActionPolicyDownload API_AVAILABLE(macos(11.3)),
};
typedef NS_ENUM(NSInteger, WKNavigationResponsePolicy) {
    // Has the same numbers as the action policy but is a separate type, and C++ does not convert
    // one enumeration to the other, so mixing up the two decision blocks' values is a compile
    // error.
    WKNavigationResponsePolicyCancel,
    WKNavigationResponsePolicyAllow,
    WKNavigationResponsePolicyDownload API_AVAILABLE(macos(11.3)),
};

// Choosing the destination is the one required step. The answer may come later, for instance after
// a save panel, and nil cancels the download. The chosen file must not exist yet, so a name
// already taken has to be changed or its file removed first.
API_AVAILABLE(macos(11.3))
@protocol WKDownloadDelegate <NSObject>
@required
- (void)download:(WKDownload*)download
    decideDestinationUsingResponse:(NSURLResponse*)response
                 suggestedFilename:(NSString*)suggestedFilename
                 completionHandler:(void (^)(NSURL* _Nullable destination))completionHandler;
@optional
- (void)downloadDidFinish:(WKDownload*)download;
- (void)download:(WKDownload*)download didFailWithError:(NSError*)error resumeData:(nullable NSData*)resumeData;
@end

API_AVAILABLE(macos(11.3))
@interface WKDownload : NSObject
@property(nullable, readonly) NSURLRequest* originalRequest;
@property(nullable, readonly, weak) WKWebView* webView;
// Weak, so something else must own the delegate for as long as the download runs. Set it when
// didBecomeDownload: hands the download over, because the destination is asked for through it.
@property(nullable, weak) id<WKDownloadDelegate> delegate;
// Key-value observing of fractionCompleted on this object is how progress is followed; the
// delegate protocol above has no message for it.
@property(readonly) NSProgress* progress;
- (void)cancel:(void (^_Nullable)(NSData* _Nullable resumeData))completionHandler;
@end

@protocol WKNavigationDelegate <NSObject>
@optional
- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationAction:(WKNavigationAction*)navigationAction
                    decisionHandler:(void (^)(WKNavigationActionPolicy))decisionHandler;
- (void)webView:(WKWebView*)webView
    decidePolicyForNavigationResponse:(WKNavigationResponse*)navigationResponse
                      decisionHandler:(void (^)(WKNavigationResponsePolicy))decisionHandler;
- (void)webView:(WKWebView*)webView didStartProvisionalNavigation:(null_unspecified WKNavigation*)navigation;
- (void)webView:(WKWebView*)webView didCommitNavigation:(null_unspecified WKNavigation*)navigation;
- (void)webView:(WKWebView*)webView didFinishNavigation:(null_unspecified WKNavigation*)navigation;
- (void)webView:(WKWebView*)webView
    didFailProvisionalNavigation:(null_unspecified WKNavigation*)navigation
                       withError:(NSError*)error;
- (void)webView:(WKWebView*)webView
    didFailNavigation:(null_unspecified WKNavigation*)navigation
            withError:(NSError*)error;
- (void)webViewWebContentProcessDidTerminate:(WKWebView*)webView API_AVAILABLE(macos(10.11));
- (void)webView:(WKWebView*)webView
     navigationAction:(WKNavigationAction*)navigationAction
    didBecomeDownload:(WKDownload*)download API_AVAILABLE(macos(11.3));
- (void)webView:(WKWebView*)webView
    navigationResponse:(WKNavigationResponse*)navigationResponse
     didBecomeDownload:(WKDownload*)download API_AVAILABLE(macos(11.3));
@end

@interface WKWindowFeatures : NSObject
@property(nullable, readonly) NSNumber* x;
// Nil when the page gave no such value in window.open, which is not the same as a number holding
// 0. Reading doubleValue from nil also gives 0, so test for nil before using it.
@property(nullable, readonly) NSNumber* y;
@property(nullable, readonly) NSNumber* width;
@property(nullable, readonly) NSNumber* height;
@end

@interface WKOpenPanelParameters : NSObject
@property(readonly) BOOL allowsMultipleSelection;
@property(readonly) BOOL allowsDirectories;
@end

typedef NS_ENUM(NSInteger, WKMediaCaptureType) {
    // Consecutive values 0, 1 and 2, not bits: camera with microphone is a case of its own and
    // would not be found by combining or masking the first two.
    WKMediaCaptureTypeCamera,
    WKMediaCaptureTypeMicrophone,
    WKMediaCaptureTypeCameraAndMicrophone,
} API_AVAILABLE(macos(12.0));
typedef NS_ENUM(NSInteger, WKPermissionDecision) {
    // The zero value leaves the question to WebKit, which asks the user itself; the other two
    // settle it without that prompt.
    WKPermissionDecisionPrompt,
    WKPermissionDecisionGrant,
    WKPermissionDecisionDeny,
} API_AVAILABLE(macos(12.0));

// The methods are optional. Returning nil from createWebViewWithConfiguration: opens no window; a
// view that is returned must have been created with the configuration passed in, or WebKit raises
// an exception. The alert, confirm and prompt messages hold up the page's script until their block
// is called.
@protocol WKUIDelegate <NSObject>
@optional
- (nullable WKWebView*)webView:(WKWebView*)webView
    createWebViewWithConfiguration:(WKWebViewConfiguration*)configuration
               forNavigationAction:(WKNavigationAction*)navigationAction
                    windowFeatures:(WKWindowFeatures*)windowFeatures;
- (void)webViewDidClose:(WKWebView*)webView;
- (void)webView:(WKWebView*)webView
    runJavaScriptAlertPanelWithMessage:(NSString*)message
                      initiatedByFrame:(WKFrameInfo*)frame
                     completionHandler:(void (^)(void))completionHandler;
- (void)webView:(WKWebView*)webView
    runJavaScriptConfirmPanelWithMessage:(NSString*)message
                        initiatedByFrame:(WKFrameInfo*)frame
                       completionHandler:(void (^)(BOOL result))completionHandler;
- (void)webView:(WKWebView*)webView
    runJavaScriptTextInputPanelWithPrompt:(NSString*)prompt
                              defaultText:(nullable NSString*)defaultText
                         initiatedByFrame:(WKFrameInfo*)frame
                        completionHandler:(void (^)(NSString* _Nullable result))completionHandler;
- (void)webView:(WKWebView*)webView
    runOpenPanelWithParameters:(WKOpenPanelParameters*)parameters
              initiatedByFrame:(WKFrameInfo*)frame
             completionHandler:(void (^)(NSArray<NSURL*>* _Nullable URLs))completionHandler;
- (void)webView:(WKWebView*)webView
    requestMediaCapturePermissionForOrigin:(WKSecurityOrigin*)origin
                          initiatedByFrame:(WKFrameInfo*)frame
                                      type:(WKMediaCaptureType)type
                           decisionHandler:(void (^)(WKPermissionDecision decision))decisionHandler
    API_AVAILABLE(macos(12.0));
@end

@protocol WKURLSchemeTask <NSObject>
@property(readonly, copy) NSURLRequest* request;
- (void)didReceiveResponse:(NSURLResponse*)response;
- (void)didReceiveData:(NSData*)data;
- (void)didFinish;
- (void)didFailWithError:(NSError*)error;
@end

@protocol WKURLSchemeHandler <NSObject>
- (void)webView:(WKWebView*)webView startURLSchemeTask:(id<WKURLSchemeTask>)urlSchemeTask;
- (void)webView:(WKWebView*)webView stopURLSchemeTask:(id<WKURLSchemeTask>)urlSchemeTask;
@end

// A website's data in a store, grouped by domain.
API_AVAILABLE(macos(10.11))
@interface WKWebsiteDataRecord : NSObject
@property(readonly, copy) NSString* displayName;
@property(readonly, copy) NSSet<NSString*>* dataTypes;
@end

@interface WKWebsiteDataStore : NSObject
+ (WKWebsiteDataStore*)defaultDataStore;
+ (WKWebsiteDataStore*)nonPersistentDataStore;
// NO for a store from nonPersistentDataStore, whose cookies and other website data stay in memory
// and are gone when the store is.
@property(readonly, getter=isPersistent) BOOL persistent;
+ (NSSet<NSString*>*)allWebsiteDataTypes;
- (void)fetchDataRecordsOfTypes:(NSSet<NSString*>*)dataTypes
              completionHandler:(void (^)(NSArray<WKWebsiteDataRecord*>*))completionHandler;
@end

typedef NS_ENUM(NSInteger, WKUserScriptInjectionTime) {
    // At document start a script runs before the page's own scripts, so it can prepare what they
    // will see but finds hardly any elements yet; at document end the document has been parsed,
    // though images and other resources may still be loading.
    WKUserScriptInjectionTimeAtDocumentStart,
    WKUserScriptInjectionTimeAtDocumentEnd,
};

@interface WKUserScript : NSObject <NSCopying>
- (instancetype)initWithSource:(NSString*)source
                 injectionTime:(WKUserScriptInjectionTime)injectionTime
              forMainFrameOnly:(BOOL)forMainFrameOnly;
@end

@interface WKUserContentController : NSObject
- (void)addUserScript:(WKUserScript*)userScript;
@end

@interface WKPreferences : NSObject
@property(getter=isElementFullscreenEnabled) BOOL elementFullscreenEnabled API_AVAILABLE(macos(12.3));
@end

@interface WKWebViewConfiguration : NSObject <NSCopying>
@property(strong) WKWebsiteDataStore* websiteDataStore;
@property(strong) WKUserContentController* userContentController;
@property(strong) WKPreferences* preferences;
- (void)setURLSchemeHandler:(nullable id<WKURLSchemeHandler>)urlSchemeHandler forURLScheme:(NSString*)urlScheme;
@end

API_AVAILABLE(macos(11.0))
@interface WKFindConfiguration : NSObject <NSCopying>
@property BOOL backwards;
@property BOOL caseSensitive;
// Decides what happens when the search reaches the end of the page: with NO the search stops there
// and reports no match, even if an earlier one exists.
@property BOOL wraps;
@end

API_AVAILABLE(macos(11.0))
@interface WKFindResult : NSObject <NSCopying>
@property(readonly) BOOL matchFound;
@end

@interface WKWebView : NSView
- (instancetype)initWithFrame:(CGRect)frame
                configuration:(WKWebViewConfiguration*)configuration NS_DESIGNATED_INITIALIZER;
// A copy is returned, so putting another data store into it does not alter the view; complete the
// configuration before initWithFrame:configuration:. The content controller reached through the
// copy is still the shared object, so scripts added to it apply to later page loads.
@property(readonly, copy) WKWebViewConfiguration* configuration;
// Weak, as is the next one: the owner of the view must keep its delegates alive, since a released
// delegate becomes nil and its messages simply stop.
@property(nullable, weak) id<WKNavigationDelegate> navigationDelegate;
@property(nullable, weak) id<WKUIDelegate> UIDelegate;
@property(nullable, readonly, copy) NSURL* URL;
@property(nullable, readonly, copy) NSString* title;
// Key-value observing uses the property name, so the key path is "loading" and not the getter's
// name. The address, title and the two history flags can be observed in the same way.
@property(readonly, getter=isLoading) BOOL loading;
// Assigning nil returns to the colour WebKit derives from the page, so there is no need to save
// the earlier value to undo a change.
@property(null_resettable, copy) NSColor* underPageBackgroundColor API_AVAILABLE(macos(12.0));
@property(readonly) BOOL canGoBack;
@property(readonly) BOOL canGoForward;
// The page's zoom, as a browser's zoom: the layout as well as the drawing; 1 is the actual size.
@property CGFloat pageZoom API_AVAILABLE(macos(11.0));
- (nullable WKNavigation*)loadRequest:(NSURLRequest*)request;
- (nullable WKNavigation*)loadHTMLString:(NSString*)string baseURL:(nullable NSURL*)baseURL;
- (nullable WKNavigation*)goBack;
- (nullable WKNavigation*)goForward;
- (nullable WKNavigation*)reload;
- (nullable WKNavigation*)reloadFromOrigin;
- (void)stopLoading;
- (void)evaluateJavaScript:(NSString*)javaScriptString
         completionHandler:(void (^_Nullable)(_Nullable id result, NSError* _Nullable error))completionHandler;
- (NSPrintOperation*)printOperationWithPrintInfo:(NSPrintInfo*)printInfo API_AVAILABLE(macos(11.0));
- (void)findString:(NSString*)string
    withConfiguration:(nullable WKFindConfiguration*)configuration
    completionHandler:(void (^)(WKFindResult* result))completionHandler API_AVAILABLE(macos(11.0));
@end

NS_ASSUME_NONNULL_END
