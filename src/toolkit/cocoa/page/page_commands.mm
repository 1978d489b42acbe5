#include "toolkit/cocoa/page/page_commands.hpp"

#include "toolkit/backend/page/page_zoom.hpp"
#include "toolkit/cocoa/page/page_find.h"

namespace toolkit::cocoa {
namespace {

// A sheet on the window, as every Mac application prints; one at a time, and none on a hidden window. The
// menu is the only way to print: WebKit on macOS tells no delegate of a page's own window.print().
void print(WKWebView* view) API_AVAILABLE(macos(11.0)) {
    NSWindow* window = view.window;
    if (window == nil || !window.visible || window.attachedSheet != nil) return;
    NSPrintOperation* operation = [view printOperationWithPrintInfo:NSPrintInfo.sharedPrintInfo];
    // The operation's view has no size of its own; AppKit lays the pages out from it.
    operation.view.frame = view.bounds;
    [operation runOperationModalForWindow:window delegate:nil didRunSelector:nullptr contextInfo:nullptr];
}

}  // namespace

bool is_page_command(StandardAction action) noexcept {
    switch (action) {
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
            return true;
        default:
            return false;
    }
}

std::optional<StandardAction> page_command_of(NSInteger tag) noexcept {
    if (tag < 0 || tag > static_cast<NSInteger>(StandardAction::forward)) return std::nullopt;
    const auto action = static_cast<StandardAction>(tag);
    if (!is_page_command(action)) return std::nullopt;
    return action;
}

bool can_perform_page_command(StandardAction action, WKWebView* view) {
    switch (action) {
        case StandardAction::reload:
        case StandardAction::force_reload:
            return true;
        case StandardAction::back:
            return view.canGoBack;
        case StandardAction::forward:
            return view.canGoForward;
        default:
            break;
    }
    if (@available(macOS 11.0, *)) {
        switch (action) {
            case StandardAction::zoom_in:
                return view.pageZoom < MAX_PAGE_ZOOM;
            case StandardAction::zoom_out:
                return view.pageZoom > MIN_PAGE_ZOOM;
            case StandardAction::actual_size:
                return view.pageZoom != ACTUAL_PAGE_ZOOM;
            default:
                return is_page_command(action);
        }
    }
    return false;
}

void perform_page_command(StandardAction action, WKWebView* view, id find) {
    switch (action) {
        case StandardAction::reload:
            [view reload];
            return;
        case StandardAction::force_reload:
            [view reloadFromOrigin];
            return;
        case StandardAction::back:
            if (view.canGoBack) [view goBack];
            return;
        case StandardAction::forward:
            if (view.canGoForward) [view goForward];
            return;
        default:
            break;
    }
    if (@available(macOS 11.0, *)) {
        ToolkitPageFind* finder = find;
        switch (action) {
            case StandardAction::zoom_in:
                view.pageZoom = zoomed_in(view.pageZoom);
                return;
            case StandardAction::zoom_out:
                view.pageZoom = zoomed_out(view.pageZoom);
                return;
            case StandardAction::actual_size:
                view.pageZoom = ACTUAL_PAGE_ZOOM;
                return;
            case StandardAction::print:
                print(view);
                return;
            case StandardAction::find:
                [finder ask];
                return;
            case StandardAction::find_next:
                [finder findNext];
                return;
            case StandardAction::find_previous:
                [finder findPrevious];
                return;
            default:
                return;
        }
    }
}

}  // namespace toolkit::cocoa
