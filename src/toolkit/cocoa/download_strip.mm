#include "toolkit/cocoa/download_strip.h"

namespace {

constexpr CGFloat spacing = 6;
// The strip's tallest: about three rows; beyond them it scrolls, so downloads never take the page's room.
constexpr CGFloat strip_height_limit = 120;

}  // namespace

@interface ToolkitDownloadRow ()
- (instancetype)initWithName:(NSString*)name NS_DESIGNATED_INITIALIZER;
// The row's views, for the strip to show.
- (NSStackView*)view;
@end

@implementation ToolkitDownloadRow {
    NSString* _file;
    NSTextField* _name;
    NSProgressIndicator* _bar;
    NSTextField* _status;
    NSButton* _openButton;
    NSButton* _folderButton;
}

- (instancetype)initWithName:(NSString*)name {
    self = [super init];
    if (self != nil) {
        _name = [NSTextField labelWithString:name];
        _name.lineBreakMode = NSLineBreakByTruncatingMiddle;
        [_name setContentCompressionResistancePriority:NSLayoutPriorityDefaultLow
                                        forOrientation:NSLayoutConstraintOrientationHorizontal];
        _bar = [[NSProgressIndicator alloc] init];
        _bar.style = NSProgressIndicatorStyleBar;
        _bar.indeterminate = NO;
        _bar.minValue = 0;
        _bar.maxValue = 1;
        [_bar.widthAnchor constraintEqualToConstant:160].active = YES;
        _status = [NSTextField labelWithString:@"Downloading"];
        _openButton = [NSButton buttonWithTitle:@"Open" target:self action:@selector(openFile:)];
        _folderButton = [NSButton buttonWithTitle:@"Show in Folder"
                                           target:self
                                           action:@selector(showInFolder:)];
        _openButton.hidden = YES;
        _folderButton.hidden = YES;
    }
    return self;
}

- (NSStackView*)view {
    NSStackView* row = [NSStackView stackViewWithViews:@[ _name, _bar, _status, _openButton, _folderButton ]];
    row.orientation = NSUserInterfaceLayoutOrientationHorizontal;
    row.spacing = spacing;
    return row;
}

- (void)showProgress:(double)fraction {
    _bar.doubleValue = fraction < 0 ? 0 : fraction > 1 ? 1 : fraction;
}

- (void)showSaved:(NSString*)path {
    _file = path;
    _name.stringValue = path.lastPathComponent;
    _bar.hidden = YES;
    _status.stringValue = @"Saved";
    _openButton.hidden = NO;
    _folderButton.hidden = NO;
}

- (void)showFailed:(NSString*)why {
    _bar.hidden = YES;
    _status.stringValue = @"Failed";
    _status.toolTip = why;
}

- (void)openFile:(id)sender {
    if (_file == nil) return;
    if (![[NSWorkspace sharedWorkspace] openURL:[NSURL fileURLWithPath:_file]])
        _status.toolTip = @"No application could open the file";
}

- (void)showInFolder:(id)sender {
    if (_file == nil) return;
    [[NSWorkspace sharedWorkspace] activateFileViewerSelectingURLs:@[ [NSURL fileURLWithPath:_file] ]];
}

@end

@implementation ToolkitDownloadStrip {
    __weak NSWindow* _window;
    __weak WKWebView* _webView;
    NSStackView* _rows;
    NSMutableArray<ToolkitDownloadRow*>* _kept;
}

- (instancetype)initWithWindow:(NSWindow*)window webView:(WKWebView*)webView {
    self = [super init];
    if (self != nil) {
        _window = window;
        _webView = webView;
        _kept = [NSMutableArray array];
    }
    return self;
}

// The web view filled the window's content alone until now; from here on it shares it with the strip.
- (void)makeStrip {
    NSWindow* window = _window;
    WKWebView* webView = _webView;
    if (window == nil || webView == nil) return;
    NSView* content = [[NSView alloc] initWithFrame:window.contentView.frame];
    window.contentView = content;
    [content addSubview:webView];
    _rows = [NSStackView stackViewWithViews:@[]];
    _rows.orientation = NSUserInterfaceLayoutOrientationVertical;
    _rows.alignment = NSLayoutAttributeLeading;
    _rows.spacing = spacing;
    _rows.edgeInsets = NSEdgeInsetsMake(spacing, spacing, spacing, spacing);
    NSScrollView* scroller = [[NSScrollView alloc] init];
    scroller.hasVerticalScroller = YES;
    scroller.autohidesScrollers = YES;
    scroller.drawsBackground = NO;
    scroller.documentView = _rows;
    [content addSubview:scroller];
    webView.translatesAutoresizingMaskIntoConstraints = NO;
    scroller.translatesAutoresizingMaskIntoConstraints = NO;
    _rows.translatesAutoresizingMaskIntoConstraints = NO;
    // As tall as the rows up to the limit, never taller.
    NSLayoutConstraint* fitRows = [scroller.heightAnchor constraintEqualToAnchor:_rows.heightAnchor];
    fitRows.priority = NSLayoutPriorityDefaultHigh;
    [NSLayoutConstraint activateConstraints:@[
        [webView.topAnchor constraintEqualToAnchor:content.topAnchor],
        [webView.leadingAnchor constraintEqualToAnchor:content.leadingAnchor],
        [webView.trailingAnchor constraintEqualToAnchor:content.trailingAnchor],
        [webView.bottomAnchor constraintEqualToAnchor:scroller.topAnchor],
        [scroller.leadingAnchor constraintEqualToAnchor:content.leadingAnchor],
        [scroller.trailingAnchor constraintEqualToAnchor:content.trailingAnchor],
        [scroller.bottomAnchor constraintEqualToAnchor:content.bottomAnchor],
        [scroller.heightAnchor constraintLessThanOrEqualToConstant:strip_height_limit],
        fitRows,
        [_rows.topAnchor constraintEqualToAnchor:scroller.contentView.topAnchor],
        [_rows.leadingAnchor constraintEqualToAnchor:scroller.contentView.leadingAnchor],
        [_rows.widthAnchor constraintEqualToAnchor:scroller.contentView.widthAnchor],
    ]];
    // Moving the web view took it out of the responder chain.
    [window makeFirstResponder:webView];
}

- (ToolkitDownloadRow*)addRowNamed:(NSString*)name {
    if (_rows == nil) [self makeStrip];
    ToolkitDownloadRow* row = [[ToolkitDownloadRow alloc] initWithName:name];
    [_kept addObject:row];
    [_rows addArrangedSubview:[row view]];
    return row;
}

@end
