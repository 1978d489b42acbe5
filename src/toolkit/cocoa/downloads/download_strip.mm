#include "toolkit/cocoa/downloads/download_strip.h"

namespace {

constexpr CGFloat spacing = 6;
// The strip's tallest: about three rows; beyond them it scrolls, so downloads never take the page's room.
constexpr CGFloat strip_height_limit = 120;

}  // namespace

@interface ToolkitDownloadStrip ()
- (void)removeRow:(ToolkitDownloadRow*)row;
- (void)rowFinished;
@end

@interface ToolkitDownloadRow ()
- (instancetype)initWithName:(NSString*)name
                       strip:(ToolkitDownloadStrip*)strip
                      cancel:(nullable void (^)(void))cancel NS_DESIGNATED_INITIALIZER;
// The row's views, for the strip to show.
@property(readonly) NSStackView* view;
@property(readonly, getter=isFinished) BOOL finished;
@end

@implementation ToolkitDownloadRow {
    __weak ToolkitDownloadStrip* _strip;
    void (^_cancel)(void);
    NSString* _file;
    NSTextField* _name;
    NSProgressIndicator* _bar;
    NSTextField* _status;
    NSButton* _openButton;
    NSButton* _folderButton;
    NSButton* _cancelButton;
    NSButton* _removeButton;
}

- (instancetype)initWithName:(NSString*)name
                       strip:(ToolkitDownloadStrip*)strip
                      cancel:(void (^)(void))cancel {
    self = [super init];
    if (self != nil) {
        _strip = strip;
        _cancel = cancel;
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
        _status.lineBreakMode = NSLineBreakByTruncatingTail;
        [_status setContentCompressionResistancePriority:NSLayoutPriorityDefaultLow
                                          forOrientation:NSLayoutConstraintOrientationHorizontal];
        _openButton = [NSButton buttonWithTitle:@"Open" target:self action:@selector(openFile:)];
        _folderButton = [NSButton buttonWithTitle:@"Show in Folder"
                                           target:self
                                           action:@selector(showInFolder:)];
        _cancelButton = [NSButton buttonWithTitle:@"Cancel" target:self action:@selector(cancelDownload:)];
        _removeButton = [NSButton buttonWithTitle:@"Remove" target:self action:@selector(removeRow:)];
        _openButton.hidden = YES;
        _folderButton.hidden = YES;
        _removeButton.hidden = YES;
        _cancelButton.hidden = cancel == nil;
        _view = [NSStackView stackViewWithViews:@[
            _name, _bar, _status, _openButton, _folderButton, _cancelButton, _removeButton
        ]];
        _view.orientation = NSUserInterfaceLayoutOrientationHorizontal;
        _view.spacing = spacing;
    }
    return self;
}

- (void)showProgress:(double)fraction {
    _bar.doubleValue = fraction < 0 ? 0 : fraction > 1 ? 1 : fraction;
}

- (void)showSaved:(NSString*)path {
    _file = path;
    _name.stringValue = path.lastPathComponent;
    _status.stringValue = @"Saved";
    _openButton.hidden = NO;
    _folderButton.hidden = NO;
    [self finish];
}

// The reason in the row itself, so that it can be read without a pointer.
- (void)showFailed:(NSString*)why {
    _status.stringValue = why.length > 0 ? [@"Failed: " stringByAppendingString:why] : @"Failed";
    _status.toolTip = why;
    [self finish];
}

- (void)finish {
    if (_finished) return;
    _finished = YES;
    _cancel = nil;  // it holds the download
    _bar.hidden = YES;
    _cancelButton.hidden = YES;
    _removeButton.hidden = NO;
    [_strip rowFinished];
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

// Each of these ends with the row gone.
- (void)cancelDownload:(id)sender {
    if (_finished) return;
    void (^cancel)(void) = _cancel;
    _cancel = nil;
    _finished = YES;
    [_strip removeRow:self];
    if (cancel != nil) cancel();
}

- (void)removeRow:(id)sender {
    if (_finished) [_strip removeRow:self];
}

@end

@implementation ToolkitDownloadStrip {
    __weak NSWindow* _window;
    __weak WKWebView* _webView;
    NSView* _strip;
    NSStackView* _rows;
    NSButton* _clearButton;
    NSLayoutConstraint* _collapsed;  // active while there is no row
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

// The web view filled the window's content alone until now; from here on it shares it with the strip. The
// window keeps its size: the page gives the strip its room.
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
    _clearButton = [NSButton buttonWithTitle:@"Clear" target:self action:@selector(clearFinished:)];
    _clearButton.toolTip = @"Remove the finished downloads from the list";
    _clearButton.hidden = YES;
    _strip = [[NSView alloc] initWithFrame:NSMakeRect(0, 0, 0, 0)];
    [_strip addSubview:scroller];
    [_strip addSubview:_clearButton];
    [content addSubview:_strip];
    for (NSView* view in @[ webView, _strip, scroller, _rows, _clearButton ])
        view.translatesAutoresizingMaskIntoConstraints = NO;
    // As tall as the rows up to the limit, never taller.
    NSLayoutConstraint* fitRows = [scroller.heightAnchor constraintEqualToAnchor:_rows.heightAnchor];
    fitRows.priority = NSLayoutPriorityDefaultHigh;
    _collapsed = [_strip.heightAnchor constraintEqualToConstant:0];
    [NSLayoutConstraint activateConstraints:@[
        [webView.topAnchor constraintEqualToAnchor:content.topAnchor],
        [webView.leadingAnchor constraintEqualToAnchor:content.leadingAnchor],
        [webView.trailingAnchor constraintEqualToAnchor:content.trailingAnchor],
        [webView.bottomAnchor constraintEqualToAnchor:_strip.topAnchor],
        [_strip.leadingAnchor constraintEqualToAnchor:content.leadingAnchor],
        [_strip.trailingAnchor constraintEqualToAnchor:content.trailingAnchor],
        [_strip.bottomAnchor constraintEqualToAnchor:content.bottomAnchor],
        [scroller.topAnchor constraintEqualToAnchor:_strip.topAnchor],
        [scroller.bottomAnchor constraintEqualToAnchor:_strip.bottomAnchor],
        [scroller.leadingAnchor constraintEqualToAnchor:_strip.leadingAnchor],
        [scroller.trailingAnchor constraintEqualToAnchor:_clearButton.leadingAnchor],
        [_clearButton.topAnchor constraintEqualToAnchor:_strip.topAnchor constant:spacing],
        [_clearButton.trailingAnchor constraintEqualToAnchor:_strip.trailingAnchor constant:-spacing],
        [scroller.heightAnchor constraintLessThanOrEqualToConstant:strip_height_limit],
        fitRows,
        [_rows.topAnchor constraintEqualToAnchor:scroller.contentView.topAnchor],
        [_rows.leadingAnchor constraintEqualToAnchor:scroller.contentView.leadingAnchor],
        [_rows.widthAnchor constraintEqualToAnchor:scroller.contentView.widthAnchor],
    ]];
    // Moving the web view took it out of the responder chain.
    [window makeFirstResponder:webView];
}

- (ToolkitDownloadRow*)addRowNamed:(NSString*)name cancel:(void (^)(void))cancel {
    if (_strip == nil) [self makeStrip];
    ToolkitDownloadRow* row = [[ToolkitDownloadRow alloc] initWithName:name strip:self cancel:cancel];
    [_kept addObject:row];
    [_rows insertArrangedSubview:row.view atIndex:0];
    [self update];
    return row;
}

- (void)removeRow:(ToolkitDownloadRow*)row {
    [_rows removeArrangedSubview:row.view];
    [row.view removeFromSuperview];
    [_kept removeObject:row];
    [self update];
}

- (void)rowFinished {
    [self update];
}

- (void)clearFinished:(id)sender {
    for (ToolkitDownloadRow* row in [_kept copy]) {
        if (row.finished) [self removeRow:row];
    }
}

// No row, no strip: the page has the whole window again.
- (void)update {
    if (_strip == nil) return;
    BOOL anyFinished = NO;
    for (ToolkitDownloadRow* row in _kept) anyFinished = anyFinished || row.finished;
    _clearButton.hidden = !anyFinished;
    _strip.hidden = _kept.count == 0;
    _collapsed.active = _kept.count == 0;
}

@end
