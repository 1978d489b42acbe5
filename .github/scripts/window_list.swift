// Prints, as one JSON array, the on-screen windows of one process at the normal window level:
// [{"x": ..., "y": ..., "width": ..., "height": ...}, ...] in points. Used by the macOS smoke run to see
// the boot window come and go. Window bounds need no screen-recording permission (titles would).
import CoreGraphics
import Foundation

guard CommandLine.arguments.count == 2, let pid = Int32(CommandLine.arguments[1]) else {
    FileHandle.standardError.write("usage: window-list PID\n".data(using: .utf8)!)
    exit(2)
}

let listed = CGWindowListCopyWindowInfo([.optionOnScreenOnly, .excludeDesktopElements], kCGNullWindowID)
let windows = (listed as? [[String: Any]]) ?? []
var found: [[String: Double]] = []
for window in windows {
    guard let owner = window[kCGWindowOwnerPID as String] as? Int32, owner == pid else { continue }
    guard (window[kCGWindowLayer as String] as? Int) == 0 else { continue }
    guard let bounds = window[kCGWindowBounds as String] as? [String: Double] else { continue }
    found.append([
        "x": bounds["X"] ?? 0, "y": bounds["Y"] ?? 0,
        "width": bounds["Width"] ?? 0, "height": bounds["Height"] ?? 0,
    ])
}
let data = try JSONSerialization.data(withJSONObject: found)
print(String(data: data, encoding: .utf8)!)
