/*
 * Lets Objective-C++ code be type-checked against a slice of AppKit: signatures, nullability,
 * ownership attributes and availability, with no method bodies. In the API described, the
 * application holds the menus and windows, a window holds a tree of views, and events and menu
 * actions travel along the responders. Delegates and targets are held weakly, so whoever sets one
 * must keep it alive. Names have to be declared before use, which is why some classes are
 * announced with @class ahead of their interfaces.
 */
#pragma once
// Declarations of the AppKit API that the Cocoa backend uses, and a few of its neighbours, written from
// Apple's documentation: names, types, nullability (non-null unless marked) and the macOS version each appeared
// in where that is later than 10.15.

#import <Foundation/Foundation.h>
#include <sys/types.h>

// From here to the matching end macro, an unmarked object pointer counts as non-null, so whatever
// may be nil has to say so.
NS_ASSUME_NONNULL_BEGIN

@class NSApplication, NSWindow, NSView, NSMenu, NSMenuItem, NSEvent, NSColor, NSScreen, NSRunningApplication,
    NSButton;

// An alias, not a distinct type: the compiler accepts other strings here too.
typedef NSString* NSAppearanceName;
// C linkage keeps the symbol name unmangled, as the framework exports it. The const applies to the
// pointer.
extern "C" NSAppearanceName const NSAppearanceNameAqua;
extern "C" NSAppearanceName const NSAppearanceNameDarkAqua;

// bestMatchFromAppearancesWithNames: returns one of the names passed in, or nil if none fits. It
// is the way to tell light from dark, because the current name may be a variant such as a
// high-contrast one that equals neither constant.
@interface NSAppearance : NSObject
@property(readonly, copy) NSAppearanceName name;
- (nullable NSAppearanceName)bestMatchFromAppearancesWithNames:(NSArray<NSAppearanceName>*)appearances;
@end

@protocol NSAppearanceCustomization <NSObject>
@property(nullable, retain) NSAppearance* appearance;
// The appearance actually in use, after inheritance. The settable property above is nil as long as
// the object inherits.
@property(readonly, strong) NSAppearance* effectiveAppearance;
@end

@interface NSResponder : NSObject
- (BOOL)becomeFirstResponder;
- (BOOL)performKeyEquivalent:(NSEvent*)event;
@end

typedef NS_OPTIONS(NSUInteger, NSEventModifierFlags) {
    // Independent bits that can be set together: Shift with Command is (1 << 17) | (1 << 20). Test
    // them with &, since Caps Lock or device-dependent low bits may be set as well and would
    // defeat an equality check.
    NSEventModifierFlagCapsLock = 1 << 16,
    NSEventModifierFlagShift = 1 << 17,
    NSEventModifierFlagControl = 1 << 18,
    NSEventModifierFlagOption = 1 << 19,
    NSEventModifierFlagCommand = 1 << 20,
};
// Each bit is 1 shifted by the event type's number: key down is type 10, so its mask is 1ULL << 10
// = 1024. The 64-bit type leaves room for types above 31.
typedef NS_OPTIONS(unsigned long long, NSEventMask) {
    NSEventMaskLeftMouseDown = 1ULL << 1,
    NSEventMaskLeftMouseUp = 1ULL << 2,
    NSEventMaskRightMouseDown = 1ULL << 3,
    NSEventMaskKeyDown = 1ULL << 10,
    NSEventMaskOtherMouseDown = 1ULL << 25,
};

// Plain numbers, not bits; they must be shifted before use in an NSEventMask.
typedef NS_ENUM(NSUInteger, NSEventType) {
    NSEventTypeLeftMouseDown = 1,
    NSEventTypeKeyDown = 10,
};

// A local monitor sees events before they are dispatched. Its block returns the event to let it
// continue or nil to swallow it, and the returned token has to be kept for removeMonitor:.
@interface NSEvent : NSObject <NSCopying>
@property(readonly) NSEventType type;
// Valid for key events; AppKit raises an exception when another kind of event is asked. The same
// goes for the two character properties below.
@property(readonly, getter=isARepeat) BOOL ARepeat;
@property(nullable, readonly, weak) NSWindow* window;
@property(readonly) NSEventModifierFlags modifierFlags;
@property(nullable, readonly, copy) NSString* characters;
// Shift is still applied, so Shift with A gives "A" here, not "a".
@property(nullable, readonly, copy) NSString* charactersIgnoringModifiers;
// Counts from 0 for the left button and 1 for the right, so the middle button is 2.
@property(readonly) NSInteger buttonNumber;
// The second press of a double click reports 2.
@property(readonly) NSInteger clickCount;
// In the window's coordinates, or in screen coordinates when window is nil. A view has to convert
// it with convertPoint:fromView: and a nil view.
@property(readonly) NSPoint locationInWindow;
+ (nullable id)addLocalMonitorForEventsMatchingMask:(NSEventMask)mask
                                            handler:(NSEvent* _Nullable (^)(NSEvent* event))block;
+ (void)removeMonitor:(id)eventMonitor;
@end

@interface NSColor : NSObject <NSCopying>
+ (NSColor*)colorWithSRGBRed:(CGFloat)red green:(CGFloat)green blue:(CGFloat)blue alpha:(CGFloat)alpha;
@property(class, strong, readonly) NSColor* clearColor;
@property(class, strong, readonly) NSColor* windowBackgroundColor;
@end

typedef NSString* NSPasteboardReadingOptionKey;

// readObjectsForClasses: returns nil on an error and an empty array when nothing on the pasteboard
// matches, so callers have to handle both.
@interface NSPasteboard : NSObject
- (nullable NSArray*)readObjectsForClasses:(NSArray<Class>*)classArray
                                   options:(nullable NSDictionary<NSPasteboardReadingOptionKey, id>*)options
    API_AVAILABLE(macos(10.6));
@end

typedef NS_OPTIONS(NSUInteger, NSDragOperation) {
    // Bits the source offers and the destination picks from. A mask of copy and move is 1 | 16 =
    // 17, and 17 & 1 shows that copying is allowed. None is 0, which refuses the drag.
    NSDragOperationNone = 0,
    NSDragOperationCopy = 1,
    NSDragOperationLink = 2,
    NSDragOperationGeneric = 4,
    NSDragOperationPrivate = 8,
    NSDragOperationMove = 16,
    NSDragOperationDelete = 32,
    NSDragOperationEvery = ~0UL,
};

// What a drag destination is told about the drag over it.
@protocol NSDraggingInfo <NSObject>
@required
@property(nullable, readonly, weak) NSWindow* draggingDestinationWindow;
// The operation returned by a destination should be one of these; otherwise the drop is not
// accepted.
@property(readonly) NSDragOperation draggingSourceOperationMask;
// In the coordinates of the destination window, so a view converts it before hit testing.
@property(readonly) NSPoint draggingLocation;
@property(readonly) NSPasteboard* draggingPasteboard;
// Nil when the drag began in another application.
@property(nullable, readonly) id draggingSource;
// Stays the same for one drag session, which lets a destination recognise a drag that leaves and
// returns.
@property(readonly) NSInteger draggingSequenceNumber;
@end

@protocol NSDraggingDestination <NSObject>
@optional
- (NSDragOperation)draggingEntered:(id<NSDraggingInfo>)sender;
- (NSDragOperation)draggingUpdated:(id<NSDraggingInfo>)sender;
- (void)draggingExited:(id<NSDraggingInfo>)sender;
- (BOOL)prepareForDragOperation:(id<NSDraggingInfo>)sender;
- (BOOL)performDragOperation:(id<NSDraggingInfo>)sender;
- (void)concludeDragOperation:(id<NSDraggingInfo>)sender;
- (void)draggingEnded:(id<NSDraggingInfo>)sender;
@end

typedef NS_OPTIONS(NSUInteger, NSAutoresizingMaskOptions) {
    // Width and height together are 2 | 16 = 18, which makes a view grow with its superview. The
    // values between them belong to flexible margins.
    NSViewNotSizable = 0,
    NSViewWidthSizable = 2,
    NSViewHeightSizable = 16,
};

@class NSLayoutConstraint, NSLayoutXAxisAnchor, NSLayoutYAxisAnchor, NSLayoutDimension;
// A required constraint has priority 1000; lower values may be broken when constraints conflict,
// the lowest first.
typedef float NSLayoutPriority;
// Static constants with their values here, so code that uses them needs no symbol from the
// framework.
static const NSLayoutPriority NSLayoutPriorityDefaultLow = 250;
static const NSLayoutPriority NSLayoutPriorityDefaultHigh = 750;
typedef NS_ENUM(NSInteger, NSLayoutConstraintOrientation) {
    NSLayoutConstraintOrientationHorizontal = 0,
    NSLayoutConstraintOrientationVertical = 1,
};
typedef NS_ENUM(NSInteger, NSLayoutAttribute) {
    NSLayoutAttributeLeading = 5,
};
// Has the same numbers as NSLayoutConstraintOrientation but is a separate type, so in C++ one does
// not convert to the other without a cast.
typedef NS_ENUM(NSInteger, NSUserInterfaceLayoutOrientation) {
    NSUserInterfaceLayoutOrientationHorizontal = 0,
    NSUserInterfaceLayoutOrientationVertical = 1,
};
// Positional initialisers depend on this order: top, left, bottom, right, which is
// counterclockwise, unlike CSS.
struct NSEdgeInsets {
    CGFloat top;
    CGFloat left;
    CGFloat bottom;
    CGFloat right;
};
// Inline so that several source files can include the definition without a duplicate symbol.
inline NSEdgeInsets NSEdgeInsetsMake(CGFloat top, CGFloat left, CGFloat bottom, CGFloat right) {
    return NSEdgeInsets{top, left, bottom, right};
}
typedef NS_ENUM(NSUInteger, NSLineBreakMode) {
    NSLineBreakByTruncatingTail = 4,
    NSLineBreakByTruncatingMiddle = 5,
};

// A view is a drag destination by inheritance, but the drag methods are optional. The calls come
// in order: entered, then updated repeatedly, then either exited or, on a drop, prepare, perform
// and conclude. Returning NO from prepare or perform ends the sequence early.
@interface NSView : NSResponder <NSDraggingDestination, NSAppearanceCustomization>
- (instancetype)initWithFrame:(NSRect)frameRect NS_DESIGNATED_INITIALIZER;
// In the superview's coordinates, while bounds is in the view's own.
@property NSRect frame;
@property NSRect bounds;
// Nil until the view is in a window, so code that runs during set-up cannot count on it.
@property(nullable, readonly, weak) NSWindow* window;
@property NSAutoresizingMaskOptions autoresizingMask;
// This view's own flag; a view inside a hidden ancestor can still answer NO.
@property(getter=isHidden) BOOL hidden;
@property(nullable, copy) NSString* toolTip;
// Has to be NO for a view placed by constraints of its own; otherwise AppKit also derives
// constraints from its frame and the two sets conflict.
@property BOOL translatesAutoresizingMaskIntoConstraints;
// Horizontal, vertical and size anchors have separate classes, so tying a top edge to a leading
// edge is caught by the type checker. The two views need a common ancestor by the time the
// constraint is activated.
@property(readonly, strong) NSLayoutYAxisAnchor* topAnchor;
@property(readonly, strong) NSLayoutYAxisAnchor* bottomAnchor;
@property(readonly, strong) NSLayoutXAxisAnchor* leadingAnchor;
@property(readonly, strong) NSLayoutXAxisAnchor* trailingAnchor;
@property(readonly, strong) NSLayoutDimension* widthAnchor;
@property(readonly, strong) NSLayoutDimension* heightAnchor;
- (void)addSubview:(NSView*)view;
- (BOOL)isDescendantOf:(NSView*)view;
- (NSPoint)convertPoint:(NSPoint)point fromView:(nullable NSView*)view;
- (NSPoint)convertPoint:(NSPoint)point toView:(nullable NSView*)view;
- (void)removeFromSuperview;
- (void)setContentCompressionResistancePriority:(NSLayoutPriority)priority
                                 forOrientation:(NSLayoutConstraintOrientation)orientation;
@end

@interface NSLayoutConstraint : NSObject
@property(getter=isActive) BOOL active;
// Once the constraint is active, its priority may not change from required to optional or back;
// AppKit raises an exception.
@property NSLayoutPriority priority;
+ (void)activateConstraints:(NSArray<NSLayoutConstraint*>*)constraints;
@end

@interface NSLayoutAnchor<AnchorType> : NSObject
- (NSLayoutConstraint*)constraintEqualToAnchor:(NSLayoutAnchor<AnchorType>*)anchor;
- (NSLayoutConstraint*)constraintEqualToAnchor:(NSLayoutAnchor<AnchorType>*)anchor constant:(CGFloat)c;
@end
@interface NSLayoutXAxisAnchor : NSLayoutAnchor <NSLayoutXAxisAnchor*>
@end
@interface NSLayoutYAxisAnchor : NSLayoutAnchor <NSLayoutYAxisAnchor*>
@end
@interface NSLayoutDimension : NSLayoutAnchor <NSLayoutDimension*>
- (NSLayoutConstraint*)constraintEqualToConstant:(CGFloat)c;
- (NSLayoutConstraint*)constraintLessThanOrEqualToConstant:(CGFloat)c;
@end

@interface NSControl : NSView
@property(copy) NSString* stringValue;
@property NSLineBreakMode lineBreakMode;
@property(getter=isEnabled) BOOL enabled;
@end

@interface NSTextField : NSControl
+ (instancetype)labelWithString:(NSString*)stringValue;
@end

@interface NSButton : NSControl
+ (instancetype)buttonWithTitle:(NSString*)title target:(nullable id)target action:(nullable SEL)action;
@end

typedef NS_ENUM(NSUInteger, NSProgressIndicatorStyle) {
    NSProgressIndicatorStyleBar = 0,
};
@interface NSProgressIndicator : NSView
@property NSProgressIndicatorStyle style;
// A new indicator starts out indeterminate and ignores doubleValue until this is set to NO.
@property(getter=isIndeterminate) BOOL indeterminate;
@property double minValue;
@property double maxValue;
@property double doubleValue;
@end

@interface NSClipView : NSView
@end

@interface NSScrollView : NSView
@property BOOL hasVerticalScroller;
@property BOOL autohidesScrollers;
@property BOOL drawsBackground;
// __kindof lets the result be assigned to a variable of a subclass without a cast.
@property(nullable, strong) __kindof NSView* documentView;
@property(strong) NSClipView* contentView;
@end

@interface NSStackView : NSView
+ (instancetype)stackViewWithViews:(NSArray<NSView*>*)views;
@property NSUserInterfaceLayoutOrientation orientation;
// Acts across the stack's direction: in a vertical stack, leading lines up the views' leading
// edges.
@property NSLayoutAttribute alignment;
@property CGFloat spacing;
@property NSEdgeInsets edgeInsets;
// Not the same as the subviews: removeArrangedSubview: takes a view out of this list but leaves it
// in the hierarchy, so removing it from display also takes removeFromSuperview.
@property(readonly, copy) NSArray<__kindof NSView*>* arrangedSubviews;
- (void)addArrangedSubview:(NSView*)view;
- (void)insertArrangedSubview:(NSView*)view atIndex:(NSInteger)index;
- (void)removeArrangedSubview:(NSView*)view;
@end

@interface NSWorkspace : NSObject
@property(class, readonly, strong) NSWorkspace* sharedWorkspace;
- (BOOL)openURL:(NSURL*)url;
- (void)activateFileViewerSelectingURLs:(NSArray<NSURL*>*)fileURLs API_AVAILABLE(macos(10.6));
@end

// Formally a protocol from macOS 10.14; the method was answered long before.
@protocol NSMenuItemValidation <NSObject>
- (BOOL)validateMenuItem:(NSMenuItem*)menuItem;
@end

// What a menu item or toolbar item offers its target's validation.
@protocol NSValidatedUserInterfaceItem
@property(nullable, readonly) SEL action;
@property(readonly) NSInteger tag;
@end

// NSWindow validates its own actions' items through this, not NSMenuItemValidation.
@protocol NSUserInterfaceValidations
- (BOOL)validateUserInterfaceItem:(id<NSValidatedUserInterfaceItem>)item;
@end

@interface NSMenu : NSObject <NSCopying>
- (instancetype)initWithTitle:(NSString*)title NS_DESIGNATED_INITIALIZER;
@property(copy) NSString* title;
- (void)addItem:(NSMenuItem*)newItem;
- (BOOL)performKeyEquivalent:(NSEvent*)event;
// A copy, so it can be walked while items are added to the menu.
@property(readonly, copy) NSArray<NSMenuItem*>* itemArray;
@end

@interface NSMenuItem : NSObject <NSCopying, NSValidatedUserInterfaceItem>
+ (NSMenuItem*)separatorItem;
- (instancetype)initWithTitle:(NSString*)string
                       action:(nullable SEL)selector
                keyEquivalent:(NSString*)charCode NS_DESIGNATED_INITIALIZER;
@property(copy) NSString* title;
@property(nullable, strong) NSMenu* submenu;
// An empty string means no shortcut. An uppercase letter implies Shift even when the mask below
// does not name it.
@property(copy) NSString* keyEquivalent;
// Starts as Command, so a shortcut without it needs the mask set explicitly.
@property NSEventModifierFlags keyEquivalentModifierMask;
// With nil the action goes along the responder chain to the first object that implements it.
@property(nullable, weak) id target;
@property(nullable) SEL action;
@property NSInteger tag;
// By default the menu sets this itself from the target's validation, so a value written by hand is
// overwritten unless automatic enabling is off.
@property(getter=isEnabled) BOOL enabled;
@property(getter=isHidden) BOOL hidden;
// Without this, hiding an item also disables its shortcut.
@property BOOL allowsKeyEquivalentWhenHidden API_AVAILABLE(macos(10.13));
@end

typedef NS_OPTIONS(NSUInteger, NSWindowStyleMask) {
    // Borderless is 0, the absence of the other flags, so testing it with & gives false for each
    // mask. Titled, closable, miniaturizable and resizable together are 1 + 2 + 4 + 8 = 15.
    NSWindowStyleMaskBorderless = 0,
    NSWindowStyleMaskTitled = 1 << 0,
    NSWindowStyleMaskClosable = 1 << 1,
    NSWindowStyleMaskMiniaturizable = 1 << 2,
    NSWindowStyleMaskResizable = 1 << 3,
    NSWindowStyleMaskFullScreen = 1 << 14,
    NSWindowStyleMaskFullSizeContentView = 1 << 15,
};
typedef NS_ENUM(NSUInteger, NSBackingStoreType) {
    NSBackingStoreRetained = 0,
    NSBackingStoreNonretained = 1,
    NSBackingStoreBuffered = 2,
};

// The methods are optional and AppKit calls those that exist. windowShouldClose: is asked by
// performClose: and the close button, but not by close, which goes straight to windowWillClose:.
@protocol NSWindowDelegate <NSObject>
@optional
- (BOOL)windowShouldClose:(NSWindow*)sender;
- (void)windowDidResize:(NSNotification*)notification;
- (void)windowDidMove:(NSNotification*)notification;
- (void)windowDidBecomeKey:(NSNotification*)notification;
- (void)windowDidResignKey:(NSNotification*)notification;
- (void)windowWillClose:(NSNotification*)notification;
- (void)windowDidEnterFullScreen:(NSNotification*)notification;
- (void)windowDidExitFullScreen:(NSNotification*)notification;
@end

typedef NSString* NSWindowFrameAutosaveName;

typedef NSInteger NSModalResponse;  // again below, with its values

@interface NSWindow : NSResponder <NSAppearanceCustomization, NSUserInterfaceValidations>
- (instancetype)initWithContentRect:(NSRect)contentRect
                          styleMask:(NSWindowStyleMask)style
                            backing:(NSBackingStoreType)backingStoreType
                              defer:(BOOL)flag NS_DESIGNATED_INITIALIZER;
// Nil when no sheet is up. Together with endSheet:returnCode: it lets code dismiss a sheet it did
// not start.
@property(nullable, readonly, strong) NSWindow* attachedSheet;
- (void)endSheet:(NSWindow*)sheetWindow returnCode:(NSModalResponse)returnCode API_AVAILABLE(macos(10.9));
// A class property: changing it affects the whole application, not one window.
@property(class) BOOL allowsAutomaticWindowTabbing;
@property(nullable, strong) __kindof NSView* contentView;
@property(nullable, weak) NSView* initialFirstResponder;
// Weak, so a delegate without another owner disappears and its callbacks stop silently.
@property(nullable, weak) id<NSWindowDelegate> delegate;
@property NSWindowStyleMask styleMask;
@property(copy) NSString* title;
// Includes the title bar and is read-only; it changes through the setFrame methods.
// contentRectForFrameRect: and its inverse convert between this and the content area.
@property(readonly) NSRect frame;
@property NSSize contentMinSize;
// Accepts nil, which restores the default colour, yet never reads as nil.
@property(null_resettable, copy) NSColor* backgroundColor;
// A see-through window needs NO here as well as a clear background colour.
@property(getter=isOpaque) BOOL opaque;
@property BOOL hasShadow;
// YES by default for a window created in code. With a strong reference under ARC it has to be NO,
// or closing releases the window once too often.
@property(getter=isReleasedWhenClosed) BOOL releasedWhenClosed;
@property(readonly, getter=isVisible) BOOL visible;
@property(readonly, getter=isMiniaturized) BOOL miniaturized;
@property(readonly, getter=isZoomed) BOOL zoomed;
@property(readonly, getter=isKeyWindow) BOOL keyWindow;
// NO for a window with neither title bar nor resize bar, so a borderless window that takes
// keyboard input has to override this in a subclass.
@property(readonly) BOOL canBecomeKeyWindow;
@property(readonly) BOOL canBecomeMainWindow;
// Nil when the window is off screen.
@property(nullable, readonly, strong) NSScreen* screen;
// While a text field is being edited this is its field editor, a shared text view, not the field
// itself.
@property(nullable, readonly, weak) NSResponder* firstResponder;
@property(readonly, copy) NSWindowFrameAutosaveName frameAutosaveName;
- (BOOL)makeFirstResponder:(nullable NSResponder*)responder;
- (void)makeKeyAndOrderFront:(nullable id)sender;
- (void)orderOut:(nullable id)sender;
- (void)close;
- (void)performClose:(nullable id)sender;
- (void)miniaturize:(nullable id)sender;
- (void)deminiaturize:(nullable id)sender;
- (void)zoom:(nullable id)sender;
- (void)toggleFullScreen:(nullable id)sender API_AVAILABLE(macos(10.7));
- (BOOL)setFrameAutosaveName:(NSWindowFrameAutosaveName)name;
- (NSRect)constrainFrameRect:(NSRect)frameRect toScreen:(nullable NSScreen*)screen;
- (void)setFrame:(NSRect)frameRect display:(BOOL)flag;
- (void)setFrameOrigin:(NSPoint)point;
- (NSRect)contentRectForFrameRect:(NSRect)frameRect;
- (NSRect)frameRectForContentRect:(NSRect)contentRect;
- (void)performWindowDragWithEvent:(NSEvent*)event;
@end

@interface NSScreen : NSObject
@property(class, readonly, copy) NSArray<NSScreen*>* screens;
// The screen with the window that has keyboard focus. The one with the origin of the coordinate
// system is the first in screens.
@property(class, nullable, readonly, strong) NSScreen* mainScreen;
@property(readonly) NSRect frame;
// Leaves out the space taken by the menu bar and the Dock, so it is the one to place windows in.
@property(readonly) NSRect visibleFrame;
// Pixels per point: at 2.0, a width of 100 points covers 200 pixels.
@property(readonly) CGFloat backingScaleFactor;
@end

typedef NSInteger NSModalResponse;
enum : NSModalResponse {
    NSModalResponseCancel = 0,
    NSModalResponseOK = 1,
};
// Buttons are numbered from 1000 in the order they were added, so a third one would return 1002.
// The cancel and OK values above do not apply to them.
enum : NSModalResponse {
    NSAlertFirstButtonReturn = 1000,
    NSAlertSecondButtonReturn = 1001,
};

@interface NSAlert : NSObject
@property(copy) NSString* messageText;
@property(copy) NSString* informativeText;
@property(nullable, strong) NSView* accessoryView;
// The alert's own window, the one to hand to endSheet:returnCode: when the alert runs as a sheet.
@property(readonly, strong) NSWindow* window;
- (NSButton*)addButtonWithTitle:(NSString*)title;
- (NSModalResponse)runModal;
- (void)beginSheetModalForWindow:(NSWindow*)sheetWindow
               completionHandler:(void (^_Nullable)(NSModalResponse returnCode))handler;
@end

@interface NSSavePanel : NSWindow
- (NSModalResponse)runModal;
- (void)beginSheetModalForWindow:(NSWindow*)window
               completionHandler:(void (^)(NSModalResponse result))handler;
@end

@interface NSOpenPanel : NSSavePanel
+ (NSOpenPanel*)openPanel;
@property BOOL canChooseFiles;
@property BOOL canChooseDirectories;
@property BOOL allowsMultipleSelection;
// Holds the selection after the panel ended with NSModalResponseOK.
@property(readonly) NSArray<NSURL*>* URLs;
@end

typedef NS_ENUM(NSInteger, NSApplicationActivationPolicy) {
    NSApplicationActivationPolicyRegular,
    NSApplicationActivationPolicyAccessory,
    NSApplicationActivationPolicyProhibited,
};

typedef NSString* NSAboutPanelOptionKey;
extern "C" NSAboutPanelOptionKey const NSAboutPanelOptionApplicationName;
extern "C" NSAboutPanelOptionKey const NSAboutPanelOptionApplicationVersion;
extern "C" NSAboutPanelOptionKey const NSAboutPanelOptionVersion;

// After NSTerminateLater the application waits until replyToApplicationShouldTerminate: is called,
// with NO to stay open.
typedef NS_ENUM(NSUInteger, NSApplicationTerminateReply) {
    NSTerminateCancel = 0,
    NSTerminateNow = 1,
    NSTerminateLater = 2,
};

@protocol NSApplicationDelegate <NSObject>
@optional
- (void)applicationDidFinishLaunching:(NSNotification*)notification;
- (void)applicationWillTerminate:(NSNotification*)notification;
- (NSApplicationTerminateReply)applicationShouldTerminate:(NSApplication*)sender;
- (BOOL)applicationShouldTerminateAfterLastWindowClosed:(NSApplication*)sender;
- (BOOL)applicationSupportsSecureRestorableState:(NSApplication*)app API_AVAILABLE(macos(12.0));
@end

@interface NSApplication : NSResponder <NSAppearanceCustomization>
@property(class, readonly, strong) __kindof NSApplication* sharedApplication;
@property(nullable, weak) id<NSApplicationDelegate> delegate;
@property(nullable, strong) NSMenu* mainMenu;
// This and the two below tell AppKit which menu to fill or manage; each must also be placed in the
// main menu to be seen.
@property(nullable, strong) NSMenu* servicesMenu;
@property(nullable, strong) NSMenu* windowsMenu;
@property(nullable, strong) NSMenu* helpMenu;
@property(readonly, copy) NSArray<NSWindow*>* windows;
@property(readonly, getter=isActive) BOOL active;
- (BOOL)setActivationPolicy:(NSApplicationActivationPolicy)activationPolicy;
- (void)run;
- (void)stop:(nullable id)sender;
- (void)terminate:(nullable id)sender;
// Answers a delegate's NSTerminateLater.
- (void)replyToApplicationShouldTerminate:(BOOL)shouldTerminate;
- (void)hide:(nullable id)sender;
- (void)hideOtherApplications:(nullable id)sender;
- (void)activateIgnoringOtherApps:(BOOL)ignoreOtherApps
    API_DEPRECATED("This method will be deprecated in a future release. Use NSApp.activate instead.",
                   macos(10.0, API_TO_BE_DEPRECATED));
// Cooperative activation: asks to become the active application, which the system may refuse.
- (void)activate API_AVAILABLE(macos(14.0));
// Lets another application activate itself, which cooperative activation would refuse otherwise.
- (void)yieldActivationToApplication:(NSRunningApplication*)application API_AVAILABLE(macos(14.0));
- (void)orderFrontStandardAboutPanelWithOptions:(NSDictionary<NSAboutPanelOptionKey, id>*)optionsDictionary;
@end

extern "C" __kindof NSApplication* _Null_unspecified NSApp;

extern "C" void NSBeep(void);

@interface NSPrintInfo : NSObject <NSCopying>
@property(class, strong) NSPrintInfo* sharedPrintInfo;
@end

@interface NSPrintOperation : NSObject
@property(nullable, readonly, strong) NSView* view;
// A sheet on `docWindow`; the selector, when given, is called on the delegate when the sheet ends.
- (void)runOperationModalForWindow:(NSWindow*)docWindow
                          delegate:(nullable id)delegate
                    didRunSelector:(nullable SEL)didRunSelector
                       contextInfo:(nullable void*)contextInfo;
@end

typedef NS_OPTIONS(NSUInteger, NSApplicationActivationOptions) {
    // Bit flags, so 0 is a valid choice and brings forward just the main and key windows.
    NSApplicationActivateAllWindows = 1 << 0,
    NSApplicationActivateIgnoringOtherApps API_DEPRECATED(
        "ignoringOtherApps is deprecated in macOS 14 and will have no effect.", macos(10.6, 14.0)) = 1 << 1,
};

API_AVAILABLE(macos(10.6))
@interface NSRunningApplication : NSObject
@property(class, readonly) NSRunningApplication* currentApplication;
@property(nullable, readonly, copy) NSString* localizedName;
@property(nullable, readonly, copy) NSString* bundleIdentifier;
// Is -1 for an application without a process identifier, so check it before passing it to process
// calls.
@property(readonly) pid_t processIdentifier;
+ (nullable instancetype)runningApplicationWithProcessIdentifier:(pid_t)pid;
- (BOOL)activateWithOptions:(NSApplicationActivationOptions)options;
// Activation on behalf of another application, the active one when it is the caller.
- (BOOL)activateFromApplication:(NSRunningApplication*)application
                        options:(NSApplicationActivationOptions)options API_AVAILABLE(macos(14.0));
@end

NS_ASSUME_NONNULL_END
