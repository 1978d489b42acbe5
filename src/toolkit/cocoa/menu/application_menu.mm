#include "toolkit/cocoa/menu/application_menu.hpp"

#include <string>
#include <vector>

#include "toolkit/backend/menu/menu.hpp"
#include "toolkit/cocoa/page/page_commands.hpp"
#include "toolkit/cocoa/support/foundation_values.hpp"

// Opens AppKit's standard About panel with the product's name and version.
@interface ToolkitAboutPanel : NSObject
- (instancetype)initWithName:(NSString*)name version:(NSString*)version NS_DESIGNATED_INITIALIZER;
- (instancetype)init NS_UNAVAILABLE;
- (void)showAboutPanel:(id)sender;
@end

@implementation ToolkitAboutPanel {
    NSString* _name;
    NSString* _version;
}

- (instancetype)initWithName:(NSString*)name version:(NSString*)version {
    self = [super init];
    if (self != nil) {
        _name = name;
        _version = version;
    }
    return self;
}

- (void)showAboutPanel:(id)sender {
    [NSApp orderFrontStandardAboutPanelWithOptions:@{
        NSAboutPanelOptionApplicationName : _name,
        NSAboutPanelOptionApplicationVersion : _version,
        // Otherwise AppKit adds the bundle version in parentheses; the package version is the only one.
        NSAboutPanelOptionVersion : @"",
    }];
}

@end

namespace toolkit::cocoa {
namespace {

NSString* text(std::string_view utf8) {
    NSString* converted = to_ns_string(utf8);
    return converted != nil ? converted : @"";
}

NSString* shown(std::string_view stored) {
    return text(display_title(stored));
}

SEL standard_selector(StandardAction action) {
    switch (action) {
        case StandardAction::about:
            return @selector(showAboutPanel:);
        case StandardAction::services:
            return nullptr;
        case StandardAction::hide:
            return @selector(hide:);
        case StandardAction::hide_others:
            return @selector(hideOtherApplications:);
        case StandardAction::quit:
            return @selector(terminate:);
        case StandardAction::close_window:
            return @selector(performClose:);
        case StandardAction::undo:
            return @selector(undo:);
        case StandardAction::redo:
            return @selector(redo:);
        case StandardAction::cut:
            return @selector(cut:);
        case StandardAction::copy:
            return @selector(copy:);
        case StandardAction::paste:
            return @selector(paste:);
        case StandardAction::select_all:
            return @selector(selectAll:);
        case StandardAction::toggle_full_screen:
            return @selector(toggleFullScreen:);
        case StandardAction::minimize:
            return @selector(performMiniaturize:);
        case StandardAction::zoom:
            return @selector(performZoom:);
        // The window's delegate carries these out on its web view; the item's tag names the command.
        case StandardAction::print:
        case StandardAction::find:
        case StandardAction::find_next:
        case StandardAction::find_previous:
        case StandardAction::reload:
        case StandardAction::force_reload:
        case StandardAction::zoom_in:
        case StandardAction::zoom_out:
        case StandardAction::actual_size:
        case StandardAction::back:
        case StandardAction::forward:
            return @selector(performPageCommand:);
    }
    return nullptr;
}

NSEventModifierFlags modifiers_of(const Shortcut& shortcut) {
    NSEventModifierFlags modifiers = NSEventModifierFlagCommand;
    if (shortcut.shift) modifiers |= NSEventModifierFlagShift;
    if (shortcut.option) modifiers |= NSEventModifierFlagOption;
    if (shortcut.control) modifiers |= NSEventModifierFlagControl;
    return modifiers;
}

constexpr NSEventModifierFlags compared_modifiers = NSEventModifierFlagCommand | NSEventModifierFlagShift |
                                                    NSEventModifierFlagOption | NSEventModifierFlagControl;

// The shortcuts of the items whose keys skip the page (see page_cannot_take); the menu is built once.
std::vector<Shortcut>& keys_kept_from_page() {
    static std::vector<Shortcut> keys;
    return keys;
}

void set_key_equivalent(NSMenuItem* item, const Shortcut& shortcut) {
    item.keyEquivalent = [NSString stringWithFormat:@"%c", shortcut.key];
    item.keyEquivalentModifierMask = modifiers_of(shortcut);
}

NSMenuItem* make_item(const MenuItem& entry, ToolkitAboutPanel* about) {
    if (entry.is_separator()) return [NSMenuItem separatorItem];
    NSString* title = shown(entry.title);
    if (*entry.action == StandardAction::services) {
        NSMenuItem* item = [[NSMenuItem alloc] initWithTitle:title action:nullptr keyEquivalent:@""];
        NSMenu* services = [[NSMenu alloc] initWithTitle:title];
        item.submenu = services;
        NSApp.servicesMenu = services;
        return item;
    }
    NSMenuItem* item = [[NSMenuItem alloc] initWithTitle:title
                                                  action:standard_selector(*entry.action)
                                           keyEquivalent:@""];
    if (entry.shortcut) set_key_equivalent(item, *entry.shortcut);
    if (is_page_command(*entry.action)) item.tag = static_cast<NSInteger>(*entry.action);
    if (entry.shortcut && page_cannot_take(*entry.action)) keys_kept_from_page().push_back(*entry.shortcut);
    // Every other action goes to the first responder that takes it: the key window's web view, the window,
    // its delegate, the application.
    if (*entry.action == StandardAction::about) item.target = about;
    return item;
}

// A further key for an item: a hidden item of its own that does the same (Command-= for Zoom In, the key
// under "+" on many keyboards).
NSMenuItem* make_alternative(NSMenuItem* shown, const Shortcut& shortcut) {
    NSMenuItem* item = [[NSMenuItem alloc] initWithTitle:shown.title action:shown.action keyEquivalent:@""];
    set_key_equivalent(item, shortcut);
    item.tag = shown.tag;
    item.hidden = YES;
    item.allowsKeyEquivalentWhenHidden = YES;
    return item;
}

// AppKit adds items of its own to a menu bar unless told not to: "Show Tab Bar" and its kin for window
// tabbing, and "Start Dictation" and "Emoji & Symbols" at the end of the Edit menu. The menu bar here is
// exactly the default menu.
void keep_appkit_items_out() {
    NSWindow.allowsAutomaticWindowTabbing = NO;
    [NSUserDefaults.standardUserDefaults registerDefaults:@{
        @"NSDisabledDictationMenuItem" : @YES,
        @"NSDisabledCharacterPaletteMenuItem" : @YES,
    }];
}

}  // namespace

Result<id> install_application_menu(const Context& context) {
    NSString* reported = NSRunningApplication.currentApplication.localizedName;
    const std::string application_name = reported.length > 0 ? to_std_string(reported) : context.product_name;
    const MenuBar bar = default_menu(application_name, MenuPlatform::macos);

    ToolkitAboutPanel* about = [[ToolkitAboutPanel alloc] initWithName:text(context.product_name)
                                                               version:text(context.version)];
    keep_appkit_items_out();
    NSMenu* main_menu = [[NSMenu alloc] initWithTitle:@""];
    for (const Menu& menu : bar.menus) {
        // The system shows the application's own name over the application menu whatever its title.
        const std::string& stored = menu.role == MenuRole::application ? context.product_name : menu.title;
        NSMenu* submenu = [[NSMenu alloc] initWithTitle:shown(stored)];
        for (const MenuItem& entry : menu.items) {
            NSMenuItem* item = make_item(entry, about);
            [submenu addItem:item];
            for (const Shortcut& alternative : entry.alternatives)
                [submenu addItem:make_alternative(item, alternative)];
        }

        NSMenuItem* holder = [[NSMenuItem alloc] initWithTitle:submenu.title
                                                        action:nullptr
                                                 keyEquivalent:@""];
        holder.submenu = submenu;
        [main_menu addItem:holder];

        if (menu.role == MenuRole::window) NSApp.windowsMenu = submenu;
        if (menu.role == MenuRole::help) NSApp.helpMenu = submenu;
    }
    NSApp.mainMenu = main_menu;
    return about;
}

bool page_cannot_take_key(NSEvent* event) {
    if (event.type != NSEventTypeKeyDown) return false;
    NSString* characters = event.charactersIgnoringModifiers.lowercaseString;
    if (characters.length != 1) return false;
    const unichar pressed = [characters characterAtIndex:0];
    const NSEventModifierFlags held = event.modifierFlags & compared_modifiers;
    for (const Shortcut& shortcut : keys_kept_from_page()) {
        if (static_cast<unichar>(shortcut.key) == pressed && modifiers_of(shortcut) == held) return true;
    }
    return false;
}

}  // namespace toolkit::cocoa
