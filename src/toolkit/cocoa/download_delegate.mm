#include "toolkit/cocoa/download_delegate.h"

namespace toolkit::cocoa {
namespace {

// A page chooses the suggested name; only its last component is kept, so a download cannot leave the folder.
NSString* file_name_from(NSString* suggested) {
    NSString* name = suggested.lastPathComponent;
    if (name.length == 0 || [name isEqualToString:@"/"] || [name isEqualToString:@"."] ||
        [name isEqualToString:@".."]) {
        return @"download";
    }
    return name;
}

NSString* numbered(NSString* name, NSUInteger number) {
    NSString* extension = name.pathExtension;
    NSString* stem = name.stringByDeletingPathExtension;
    if (extension.length == 0)
        return [NSString stringWithFormat:@"%@ %lu", name, static_cast<unsigned long>(number)];
    return [NSString stringWithFormat:@"%@ %lu.%@", stem, static_cast<unsigned long>(number), extension];
}

}  // namespace

NSURL* download_destination(NSString* suggested) {
    NSFileManager* files = NSFileManager.defaultManager;
    NSURL* folder = [files URLsForDirectory:NSDownloadsDirectory inDomains:NSUserDomainMask].firstObject;
    if (folder == nil) return nil;
    NSString* name = file_name_from(suggested);
    for (NSUInteger number = 1; number < 10000; ++number) {
        NSString* candidate = number == 1 ? name : numbered(name, number);
        NSURL* destination = [folder URLByAppendingPathComponent:candidate isDirectory:NO];
        if (![files fileExistsAtPath:destination.path]) return destination;
    }
    return nil;
}

}  // namespace toolkit::cocoa

@implementation ToolkitDownloadDelegate

// WKDownload refuses a destination that exists; download_destination gives one that does not.
- (void)download:(WKDownload*)download
    decideDestinationUsingResponse:(NSURLResponse*)response
                 suggestedFilename:(NSString*)suggestedFilename
                 completionHandler:(void (^)(NSURL* destination))completionHandler {
    completionHandler(toolkit::cocoa::download_destination(suggestedFilename));
}

@end
