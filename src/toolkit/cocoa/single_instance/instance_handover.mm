#include "toolkit/cocoa/single_instance/instance_handover.hpp"

#import <AppKit/AppKit.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "toolkit/backend/single_instance/instance_lock.hpp"
#include "toolkit/cocoa/support/foundation_values.hpp"
#include "toolkit/instance.hpp"

namespace toolkit::cocoa {
namespace {

// Held from the claim to the end of the process.
struct FirstInstance {
    backend::InstanceLock lock;
    id observer = nil;
    std::function<void()> presenter;
};

std::optional<FirstInstance>& first_instance() {
    static std::optional<FirstInstance> instance;
    return instance;
}

// The default website data store is the bundle identifier's; a program run outside a bundle has the
// application identifier.
NSString* data_identifier(const Context& context) {
    NSString* bundle = NSBundle.mainBundle.bundleIdentifier;
    return bundle.length > 0 ? bundle : to_ns_string(context.application_id);
}

// The lock lives under Application Support, in a folder named like the website data store's.
std::optional<std::string> lock_folder(NSString* identifier) {
    NSURL* support = [NSFileManager.defaultManager URLsForDirectory:NSApplicationSupportDirectory
                                                          inDomains:NSUserDomainMask]
                         .firstObject;
    if (support == nil || identifier.length == 0) return std::nullopt;
    NSURL* folder = [support URLByAppendingPathComponent:identifier isDirectory:YES];
    const char* path = folder.fileSystemRepresentation;
    if (path == nullptr) return std::nullopt;
    return std::string(path);
}

NSString* present_request(NSString* identifier) {
    return [identifier stringByAppendingString:@".present"];
}

Result<> ask_first_to_present(NSString* identifier, const backend::HeldElsewhere& held) {
    // The object names the locked file, so that only the instance on the same website data answers.
    [[NSDistributedNotificationCenter defaultCenter] postNotificationName:present_request(identifier)
                                                                   object:to_ns_string(held.identity)
                                                                 userInfo:nil
                                                       deliverImmediately:YES];
    if (!held.holder) return fail("the system does not say which process runs it");
    NSRunningApplication* running =
        [NSRunningApplication runningApplicationWithProcessIdentifier:*held.holder];
    if (running == nil) return fail("its process is not an application that the system knows");
    // From macOS 14 activation is cooperative and ignoring other applications has no effect: this launch, the
    // active application, hands its activation over instead. NSApp is not made yet this early in a launch.
    bool activated = false;
    if (@available(macOS 14.0, *)) {
        [NSApplication.sharedApplication yieldActivationToApplication:running];
        activated = [running activateFromApplication:NSRunningApplication.currentApplication options:0];
    } else {
        activated = [running activateWithOptions:NSApplicationActivateIgnoringOtherApps];
    }
    if (!activated) return fail("the system did not activate it");
    return {};
}

void listen_for_later_launches(FirstInstance& first, NSString* identifier) {
    first.observer = [[NSDistributedNotificationCenter defaultCenter]
        addObserverForName:present_request(identifier)
                    object:to_ns_string(first.lock.identity())
                     queue:[NSOperationQueue mainQueue]
                usingBlock:^(NSNotification*) {
                  auto& instance = first_instance();
                  if (instance && instance->presenter) {
                      const auto presenter = instance->presenter;
                      presenter();
                  }
                }];
}

}  // namespace

void set_instance_presenter(std::function<void()> presenter) {
    if (auto& first = first_instance()) first->presenter = std::move(presenter);
}

}  // namespace toolkit::cocoa

namespace toolkit {

InstanceClaim cocoa::claim_instance(const Context& context) {
    @autoreleasepool {
        NSString* identifier = cocoa::data_identifier(context);
        const auto folder = cocoa::lock_folder(identifier);
        if (!folder) return {};
        auto attempt = backend::try_instance_lock(*folder);
        if (auto* held = std::get_if<backend::HeldElsewhere>(&attempt.outcome)) {
            return {false, cocoa::ask_first_to_present(identifier, *held), std::nullopt, std::nullopt};
        }
        if (auto* unavailable = std::get_if<backend::LockUnavailable>(&attempt.outcome)) {
            return {true, {}, unavailable->description, std::nullopt};
        }
        if (auto* lock = std::get_if<backend::InstanceLock>(&attempt.outcome)) {
            auto& first = cocoa::first_instance();
            first.emplace(cocoa::FirstInstance{std::move(*lock), nil, nullptr});
            cocoa::listen_for_later_launches(*first, identifier);
        }
        return {};
    }
}

}  // namespace toolkit
