#include "toolkit/cocoa/downloads/download_delegate.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/backend/downloads/download_folder.hpp"
#include "toolkit/backend/downloads/download_name.hpp"
#include "toolkit/backend/downloads/partial_download.hpp"
#include "toolkit/cocoa/support/foundation_values.hpp"

namespace {

struct Transfer {
    WKDownload* download API_AVAILABLE(macos(11.3));
    std::unique_ptr<toolkit::backend::PartialDownload> partial;
    ToolkitDownloadRow* row = nil;
};

void* const progress_context = const_cast<char*>("download progress");

base::Expected<std::string, std::string> folder_for_downloads() {
    NSURL* configured = [NSFileManager.defaultManager URLsForDirectory:NSDownloadsDirectory
                                                             inDomains:NSUserDomainMask]
                            .firstObject;
    const std::string configured_path =
        configured != nil ? toolkit::cocoa::to_std_string(configured.path) : "";
    const std::string home = toolkit::cocoa::to_std_string(NSHomeDirectory());
    auto folder = toolkit::backend::download_folder(
        configured_path.empty() ? std::nullopt : std::optional<std::string_view>(configured_path), home);
    if (!folder)
        return base::Unexpected<std::string>{"there is no Downloads folder: the home folder is not known"};
    if (auto made = toolkit::backend::make_download_folder(*folder); !made) {
        return base::forward_error(std::move(made));
    }
    return *folder;
}

NSString* text(const std::string& value) {
    NSString* converted = toolkit::cocoa::to_ns_string(value);
    return converted != nil ? converted : @"";
}

}  // namespace

@implementation ToolkitDownloadDelegate {
    ToolkitDownloadStrip* _strip;
    std::map<void*, Transfer> _transfers;
}

- (instancetype)initWithStrip:(ToolkitDownloadStrip*)strip {
    self = [super init];
    if (self != nil) _strip = strip;
    return self;
}

- (void)dealloc {
    [self cancelAll];
}

- (void)adopt:(WKDownload*)download {
    _transfers[(__bridge void*)download] = Transfer{download, nullptr, nil};
    download.delegate = self;
    [download.progress addObserver:self forKeyPath:@"fractionCompleted" options:0 context:progress_context];
}

- (Transfer*)transferOf:(WKDownload*)download {
    const auto found = _transfers.find((__bridge void*)download);
    return found == _transfers.end() ? nullptr : &found->second;
}

// Leaves the download's partial file to the transfer's end: discarded unless it was finished.
- (void)forget:(WKDownload*)download {
    const auto found = _transfers.find((__bridge void*)download);
    if (found == _transfers.end()) return;
    [download.progress removeObserver:self forKeyPath:@"fractionCompleted" context:progress_context];
    _transfers.erase(found);
}

// The user's Cancel: the download ends and its partial file goes.
- (void)cancelDownload:(WKDownload*)download {
    if (download == nil || [self transferOf:download] == nullptr) return;
    [self forget:download];
    [download cancel:nil];
}

- (void)cancelAll {
    while (!_transfers.empty()) {
        WKDownload* download = _transfers.begin()->second.download;
        [self forget:download];
        [download cancel:nil];
    }
}

- (void)fail:(Transfer&)transfer because:(NSString*)why {
    if (transfer.partial) transfer.partial->discard();
    [transfer.row showFailed:why];
}

// WKDownload writes the destination itself and refuses one that exists, so the placeholder that reserved
// the partial name goes first. A nil destination cancels the download.
- (void)download:(WKDownload*)download
    decideDestinationUsingResponse:(NSURLResponse*)response
                 suggestedFilename:(NSString*)suggestedFilename
                 completionHandler:(void (^)(NSURL* destination))completionHandler {
    Transfer* transfer = [self transferOf:download];
    if (transfer == nullptr) {
        completionHandler(nil);
        return;
    }
    auto folder = folder_for_downloads();
    const std::size_t limit = folder ? toolkit::backend::file_name_limit(*folder) : 255;
    const std::string name =
        toolkit::backend::download_file_name(toolkit::cocoa::to_std_string(suggestedFilename), limit);
    __weak ToolkitDownloadDelegate* weakSelf = self;
    __weak WKDownload* weakDownload = download;
    transfer->row = [_strip addRowNamed:text(name)
                                 cancel:^{
                                   [weakSelf cancelDownload:weakDownload];
                                 }];
    if (!folder) {
        [self fail:*transfer because:text(folder.error())];
        completionHandler(nil);
        return;
    }
    auto partial = toolkit::backend::PartialDownload::create(*folder, name, limit);
    if (!partial) {
        [self fail:*transfer because:text(partial.error())];
        completionHandler(nil);
        return;
    }
    transfer->partial = std::move(partial).value();
    transfer->partial->remove_placeholder();
    completionHandler([NSURL fileURLWithPath:text(transfer->partial->path()) isDirectory:NO]);
}

- (void)downloadDidFinish:(WKDownload*)download {
    Transfer* transfer = [self transferOf:download];
    if (transfer == nullptr) return;
    if (transfer->partial) {
        if (auto saved = transfer->partial->finish(); !saved) {
            [self fail:*transfer because:text(saved.error())];
        } else {
            NSString* path = text(*saved);
            [transfer->row showSaved:path];
            // The Dock's Downloads stack bounces and shows the new file.
            [[NSDistributedNotificationCenter defaultCenter]
                postNotificationName:@"com.apple.DownloadFileFinished"
                              object:path];
        }
    }
    [self forget:download];
}

- (void)download:(WKDownload*)download didFailWithError:(NSError*)error resumeData:(NSData*)resumeData {
    Transfer* transfer = [self transferOf:download];
    if (transfer == nullptr) return;
    [self fail:*transfer because:error.localizedDescription];
    [self forget:download];
}

// NSProgress reports on the thread that changed it.
- (void)observeValueForKeyPath:(NSString*)keyPath
                      ofObject:(id)object
                        change:(NSDictionary<NSKeyValueChangeKey, id>*)change
                       context:(void*)context {
    if (context != progress_context) {
        [super observeValueForKeyPath:keyPath ofObject:object change:change context:context];
        return;
    }
    NSProgress* progress = object;
    const double fraction = progress.fractionCompleted;
    __weak ToolkitDownloadDelegate* weak_self = self;
    dispatch_async(dispatch_get_main_queue(), ^{
      [weak_self showFraction:fraction of:progress];
    });
}

- (void)showFraction:(double)fraction of:(NSProgress*)progress {
    for (auto& [key, transfer] : _transfers) {
        if (transfer.download.progress == progress) [transfer.row showProgress:fraction];
    }
}

@end
