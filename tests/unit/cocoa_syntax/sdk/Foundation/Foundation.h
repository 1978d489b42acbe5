/*
 * Gives the compiler enough of Foundation to check Objective-C++ sources. Scalars and geometry
 * structs come first because later declarations are built from them; NSObject follows as the root
 * class, then the categories on it and the value, URL, error, notification and environment
 * classes. Apart from the small inline geometry helpers nothing has a body, so code including this
 * can be compiled, while linking needs the real framework. Several declarations exist for the
 * compiler's own use: literals, subscripts and for-in loops turn into messages or structures
 * declared here, so their names and layouts cannot be changed freely.
 */
#pragma once
// Declarations of the Foundation API that the Cocoa backend uses, and a few of its neighbours, written
// from Apple's documentation: names, types and the macOS version each appeared in where that is later
// than 10.15. Enough for the compiler to check the backend's syntax, types and availability; not a copy of
// Apple's headers. Nullability as Apple declares it: non-null unless marked.

#include <Availability.h>
#include <dispatch/dispatch.h>
#include <stddef.h>
#include <stdint.h>

// A signed char and not C++ bool, so a conversion keeps only the low eight bits: an int of 256
// stored in a BOOL becomes 0, which is NO. Write a comparison such as (flags & mask) != 0 instead
// of assigning the masked value.
typedef signed char BOOL;
// Clang's boolean literals instead of casts of 1 and 0, so that @YES and @NO are boxed as
// booleans, through numberWithBool: on NSNumber below.
#define YES __objc_yes
#define NO __objc_no
#ifndef nil
// nullptr converts to object and block pointers but not to integers, so nil passed for an
// NSInteger is an error. The guard leaves a definition made by an earlier header in place.
#define nil nullptr
#endif

// long, not int, although both can hold the usual values: a format string checked by
// NS_FORMAT_FUNCTION needs %ld for this type and %lu for the unsigned one.
typedef long NSInteger;
typedef unsigned long NSUInteger;
typedef double CGFloat;

struct CGPoint {
    CGFloat x;
    CGFloat y;
};
struct CGSize {
    CGFloat width;
    CGFloat height;
};
struct CGRect {
    CGPoint origin;
    CGSize size;
};
// Aliases, not structs of their own, so an NSRect can be passed where a CGRect is wanted, with no
// conversion.
typedef CGPoint NSPoint;
typedef CGSize NSSize;
typedef CGRect NSRect;

// The inner braces fill origin and then size. NSMakeRect(10, 20, 300, 200) has its far edges at
// NSMaxX = 10 + 300 = 310 and NSMaxY = 20 + 200 = 220. Nothing is normalised: with a width of -300
// NSMaxX would be -290, less than NSMinX.
inline NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat w, CGFloat h) {
    return NSRect{{x, y}, {w, h}};
}
inline NSSize NSMakeSize(CGFloat w, CGFloat h) {
    return NSSize{w, h};
}
inline CGFloat NSMinX(NSRect rect) {
    return rect.origin.x;
}
inline CGFloat NSMaxX(NSRect rect) {
    return rect.origin.x + rect.size.width;
}
inline CGFloat NSMinY(NSRect rect) {
    return rect.origin.y;
}
inline CGFloat NSMaxY(NSRect rect) {
    return rect.origin.y + rect.size.height;
}
inline CGFloat NSWidth(NSRect rect) {
    return rect.size.width;
}
inline CGFloat NSHeight(NSRect rect) {
    return rect.size.height;
}
// C linkage keeps the plain symbol names that the framework exports; with C++ mangling a reference
// would not match them.
extern "C" BOOL NSPointInRect(NSPoint aPoint, NSRect aRect);
extern "C" BOOL NSIntersectsRect(NSRect aRect, NSRect bRect);

// Opened only after the includes, because clang rejects an #include inside such a region, and
// closed at the end of the header, because a region left open at the end of a file is an error
// too.
NS_ASSUME_NONNULL_BEGIN

@class NSString, NSURL, NSError;
// Generic classes are forward declared with their type parameters, which must agree in number with
// the interfaces further down. NSDictionary is needed this early because the observing category on
// NSObject takes one, and NSObject must precede the classes derived from it.
@class NSArray<ObjectType>;
@class NSDictionary<KeyType, ObjectType>;

// Protocols and classes have separate namespaces, so this can share its name with the root class.
// Delegate protocols adopt it, which lets respondsToSelector: be sent to an id<SomeDelegate>
// before one of its optional methods is called.
@protocol NSObject
- (BOOL)isEqual:(nullable id)object;
- (BOOL)respondsToSelector:(SEL)aSelector;
- (BOOL)isKindOfClass:(Class)aClass;
@end

__attribute__((objc_root_class))
@interface NSObject<NSObject> {
    Class isa;
}
+ (instancetype)alloc;
+ (Class)class;
+ (instancetype)new;
- (instancetype)init;
- (void)dealloc;
- (id)copy;
@end

@protocol NSCopying
- (id)copyWithZone:(nullable void*)zone;
@end

struct NSFastEnumerationState {
    // The layout is a contract with the compiler: clang lowers a for-in loop to code that fills
    // and reads this structure by position, so the order of the fields and the five spare words
    // must stay. The loop starts with everything zero, and a state of 0 tells the collection that
    // an enumeration begins.
    unsigned long state;
    // Borrowed objects, either in the collection's own storage or in the buffer the caller
    // supplied. The explicit ownership is required under ARC and keeps it from retaining or
    // releasing them.
    id __unsafe_unretained _Nullable* _Nullable itemsPtr;
    // The loop remembers the value found here at its start and compares it again as it goes on; a
    // difference means the collection was changed during the enumeration, which is reported at run
    // time.
    unsigned long* _Nullable mutationsPtr;
    unsigned long extra[5];
};
// What a collection must adopt to be used in a for-in loop. The result is the number of objects
// now at itemsPtr, and 0 ends the loop. Clang passes a buffer of 16, so a collection of 40 objects
// that copies into it would return 16, 16, 8 and then 0.
@protocol NSFastEnumeration
- (NSUInteger)countByEnumeratingWithState:(NSFastEnumerationState*)state
                                  objects:(id __unsafe_unretained _Nullable[_Nonnull])buffer
                                    count:(NSUInteger)len;
@end

SEL NSSelectorFromString(NSString* name);

// Key-value coding and observing.
typedef NSString* NSKeyValueChangeKey;
// Each option is a bit of its own, so New | Initial is 0x01 | 0x04 = 0x05, and a test for one
// option uses & and not ==.
typedef NS_OPTIONS(NSUInteger, NSKeyValueObservingOptions) {
    NSKeyValueObservingOptionNew = 0x01,
    NSKeyValueObservingOptionOld = 0x02,
    NSKeyValueObservingOptionInitial = 0x04,
    NSKeyValueObservingOptionPrior = 0x08,
};
// A category on the root class, so derived classes accept these messages too. Keys are plain
// strings that the compiler does not check against the properties, and scalar values travel boxed,
// a BOOL as an NSNumber for example.
@interface NSObject (NSKeyValueCoding)
- (nullable id)valueForKey:(NSString*)key;
- (void)setValue:(nullable id)value forKey:(NSString*)key;
@end
@interface NSObject (NSKeyValueObserving)
- (void)observeValueForKeyPath:(nullable NSString*)keyPath
                      ofObject:(nullable id)object
                        change:(nullable NSDictionary<NSKeyValueChangeKey, id>*)change
                       context:(nullable void*)context;
- (void)addObserver:(NSObject*)observer
         forKeyPath:(NSString*)keyPath
            options:(NSKeyValueObservingOptions)options
            context:(nullable void*)context;
- (void)removeObserver:(NSObject*)observer forKeyPath:(NSString*)keyPath context:(nullable void*)context;
@end

@interface NSNumber : NSObject <NSCopying>
+ (NSNumber*)numberWithBool:(BOOL)value;
+ (NSNumber*)numberWithInt:(int)value;
+ (NSNumber*)numberWithInteger:(NSInteger)value;
+ (NSNumber*)numberWithDouble:(double)value;
// The accessors convert: a number made from 2.7 gives an intValue of 2. The factory methods above
// also serve boxed literals: @5 becomes numberWithInt:, @2.5 numberWithDouble: and a boxed
// NSInteger numberWithInteger:. A literal whose factory method is not declared is a compile error,
// so removing one can break code that never names it.
@property(readonly) int intValue;
@property(readonly) NSInteger integerValue;
@property(readonly) BOOL boolValue;
@property(readonly) double doubleValue;
@end

typedef unsigned short unichar;
typedef NSUInteger NSStringEncoding;
// The underlying type is fixed to NSStringEncoding, so the constant can be passed as an encoding
// argument without a cast.
enum : NSStringEncoding { NSUTF8StringEncoding = 4 };

// The same kind of set has opposite roles in two NSString methods: trimming removes its members
// from both ends, while percent encoding leaves its members alone and escapes the rest. With only
// letters allowed, "a b" becomes "a%20b".
@interface NSCharacterSet : NSObject <NSCopying>
@property(class, readonly, copy) NSCharacterSet* whitespaceCharacterSet;
+ (NSCharacterSet*)characterSetWithCharactersInString:(NSString*)aString;
@end

@interface NSString : NSObject <NSCopying>
+ (instancetype)stringWithFormat:(NSString*)format, ... NS_FORMAT_FUNCTION(1, 2);
- (nullable instancetype)initWithBytes:(const void*)bytes length:(NSUInteger)len encoding:(NSStringEncoding)encoding;
// Counts UTF-16 units, not characters or UTF-8 bytes: an emoji outside the basic plane counts 2
// here and takes 4 bytes in UTF-8. Valid indexes for characterAtIndex: run from 0 to length - 1,
// and others raise an exception.
@property(readonly) NSUInteger length;
- (unichar)characterAtIndex:(NSUInteger)index;
// The bytes belong to the string. The attribute makes ARC keep the string alive while the calling
// function still uses the pointer, but bytes needed later must be copied. The result can be null,
// which a std::string constructor must not be given.
@property(nullable, readonly) const char* UTF8String NS_RETURNS_INNER_POINTER;
- (BOOL)isEqualToString:(NSString*)aString;
- (NSString*)stringByAppendingString:(NSString*)aString;
- (nullable NSString*)stringByAddingPercentEncodingWithAllowedCharacters:(NSCharacterSet*)allowedCharacters;
// These path operations work on the text alone and do not look at the disk. For
// "/tmp/report.tar.gz" the last component is "report.tar.gz", the extension "gz" without its dot,
// the path without extension "/tmp/report.tar" and without its last component "/tmp".
@property(readonly, copy) NSString* lastPathComponent;
@property(readonly, copy) NSString* pathExtension;
@property(readonly, copy) NSString* stringByDeletingPathExtension;
@property(readonly, copy) NSString* stringByDeletingLastPathComponent;
@property(readonly, copy) NSString* lowercaseString;
- (BOOL)hasPrefix:(NSString*)str;
- (NSString*)stringByTrimmingCharactersInSet:(NSCharacterSet*)set;
@end

@interface NSArray<__covariant ObjectType> : NSObject <NSCopying, NSFastEnumeration>
+ (instancetype)array;
+ (instancetype)arrayWithObjects:(const ObjectType _Nonnull[_Nonnull])objects count:(NSUInteger)cnt;
// Array literals compile to arrayWithObjects:count: and array[i] to objectAtIndexedSubscript:, so
// both are needed even where no source names them.
@property(readonly) NSUInteger count;
// Nil for an empty array, where objectAtIndex:0 would raise an exception; this is the accessor to
// use when the count has not been checked.
@property(nullable, readonly) ObjectType firstObject;
- (ObjectType)objectAtIndex:(NSUInteger)index;
- (ObjectType)objectAtIndexedSubscript:(NSUInteger)idx;
@end

@interface NSMutableArray<ObjectType> : NSArray <ObjectType>
- (void)addObject:(ObjectType)anObject;
- (void)removeObject:(ObjectType)anObject;
@end

@interface NSSet<__covariant ObjectType> : NSObject <NSCopying, NSFastEnumeration>
@property(readonly) NSUInteger count;
- (BOOL)containsObject:(ObjectType)anObject;
@end

@interface NSDictionary<__covariant KeyType, __covariant ObjectType> : NSObject <NSCopying, NSFastEnumeration>
+ (instancetype)dictionaryWithObjects:(const ObjectType _Nonnull[_Nullable])objects
                              forKeys:(const KeyType<NSCopying> _Nonnull[_Nullable])keys
                                count:(NSUInteger)cnt;
- (nullable ObjectType)objectForKey:(KeyType)aKey;
- (nullable ObjectType)objectForKeyedSubscript:(KeyType)key;
@end

@interface NSData : NSObject <NSCopying>
+ (instancetype)dataWithBytes:(nullable const void*)bytes length:(NSUInteger)length;
@property(readonly) NSUInteger length;
@end

@interface NSURL : NSObject <NSCopying>
+ (nullable instancetype)URLWithString:(NSString*)URLString;
+ (NSURL*)fileURLWithPath:(NSString*)path;
+ (NSURL*)fileURLWithPath:(NSString*)path isDirectory:(BOOL)isDir;
@property(nullable, readonly, copy) NSString* absoluteString;
// Percent escapes are decoded here but kept in absoluteString: the file URL for "/tmp/a b" has
// that same path, while its absolute string contains "a%20b".
@property(nullable, readonly, copy) NSString* path;
@property(nullable, readonly, copy) NSString* scheme;
// The getter is named separately, so url.fileURL and [url isFileURL] are the same call.
@property(readonly, getter=isFileURL) BOOL fileURL;
@property(nullable, readonly, copy) NSURL* filePathURL API_AVAILABLE(macos(10.6));
// Points into storage owned by the URL, so copy it if it must outlive the object. Unlike
// UTF8String it is declared non-null.
@property(readonly) const char* fileSystemRepresentation NS_RETURNS_INNER_POINTER API_AVAILABLE(macos(10.9));
- (nullable NSURL*)URLByAppendingPathComponent:(NSString*)pathComponent isDirectory:(BOOL)isDirectory;
@end

@interface NSURLRequest : NSObject <NSCopying>
+ (instancetype)requestWithURL:(NSURL*)URL;
// Nullable although requestWithURL: takes a non-null URL, so code that receives a request has to
// handle nil.
@property(nullable, readonly, copy) NSURL* URL;
- (nullable NSString*)valueForHTTPHeaderField:(NSString*)field;
@end

@interface NSURLResponse : NSObject <NSCopying>
- (instancetype)initWithURL:(NSURL*)URL
                   MIMEType:(nullable NSString*)MIMEType
      expectedContentLength:(NSInteger)length
           textEncodingName:(nullable NSString*)name;
@property(nullable, readonly, copy) NSURL* URL;
@property(nullable, readonly, copy) NSString* MIMEType;
@property(nullable, readonly, copy) NSString* suggestedFilename;
@end

@interface NSHTTPURLResponse : NSURLResponse
@property(readonly) NSInteger statusCode;
- (nullable NSString*)valueForHTTPHeaderField:(NSString*)field API_AVAILABLE(macos(10.15));
@end

@interface NSProgress : NSObject
@property(readonly) double fractionCompleted;
@end

typedef NSString* NSErrorDomain;
typedef NSString* NSErrorUserInfoKey;
// Must be declared before the error codes below, since their ns_error_domain attribute names this
// constant and the compiler looks it up.
extern "C" NSErrorDomain const NSURLErrorDomain;
extern "C" NSErrorUserInfoKey const NSLocalizedDescriptionKey;
// The failing address is kept twice, as an NSURL under this key and as an NSString under the next,
// so the two lookups need different result types.
extern "C" NSErrorUserInfoKey const NSURLErrorFailingURLErrorKey API_AVAILABLE(macos(10.6));
extern "C" NSErrorUserInfoKey const NSURLErrorFailingURLStringErrorKey API_AVAILABLE(macos(10.6));

// The codes of NSURLErrorDomain.
NS_ERROR_ENUM(NSURLErrorDomain){
    // A code means something only together with its domain, so compare the domain first. A load
    // that is stopped or replaced by another one ends with NSURLErrorCancelled, -999, which is
    // usually no failure to show to the user. The enumeration has NSInteger as its type, so an
    // NSError's code compares with these directly.
    NSURLErrorUnknown = -1,
    NSURLErrorCancelled = -999,
    NSURLErrorBadURL = -1000,
    NSURLErrorTimedOut = -1001,
    NSURLErrorUnsupportedURL = -1002,
    NSURLErrorCannotFindHost = -1003,
    NSURLErrorCannotConnectToHost = -1004,
    NSURLErrorNetworkConnectionLost = -1005,
    NSURLErrorDNSLookupFailed = -1006,
    NSURLErrorHTTPTooManyRedirects = -1007,
    NSURLErrorResourceUnavailable = -1008,
    NSURLErrorNotConnectedToInternet = -1009,
    NSURLErrorRedirectToNonExistentLocation = -1010,
    NSURLErrorBadServerResponse = -1011,
    NSURLErrorUserCancelledAuthentication = -1012,
    NSURLErrorUserAuthenticationRequired = -1013,
    NSURLErrorZeroByteResource = -1014,
    NSURLErrorCannotDecodeRawData = -1015,
    NSURLErrorCannotDecodeContentData = -1016,
    NSURLErrorCannotParseResponse = -1017,
    NSURLErrorAppTransportSecurityRequiresSecureConnection API_AVAILABLE(macos(10.11)) = -1022,
    NSURLErrorFileDoesNotExist = -1100,
    NSURLErrorFileIsDirectory = -1101,
    NSURLErrorNoPermissionsToReadFile = -1102,
    NSURLErrorDataLengthExceedsMaximum API_AVAILABLE(macos(10.5)) = -1103,
    NSURLErrorFileOutsideSafeArea API_AVAILABLE(macos(10.12.4)) = -1104,

    NSURLErrorSecureConnectionFailed = -1200,
    NSURLErrorServerCertificateHasBadDate = -1201,
    NSURLErrorServerCertificateUntrusted = -1202,
    NSURLErrorServerCertificateHasUnknownRoot = -1203,
    NSURLErrorServerCertificateNotYetValid = -1204,
    NSURLErrorClientCertificateRejected = -1205,
    NSURLErrorClientCertificateRequired = -1206,
    NSURLErrorCannotLoadFromNetwork = -2000,

    NSURLErrorCannotCreateFile = -3000,
    NSURLErrorCannotOpenFile = -3001,
    NSURLErrorCannotCloseFile = -3002,
    NSURLErrorCannotWriteToFile = -3003,
    NSURLErrorCannotRemoveFile = -3004,
    NSURLErrorCannotMoveFile = -3005,
    NSURLErrorDownloadDecodingFailedMidStream = -3006,
    NSURLErrorDownloadDecodingFailedToComplete = -3007,

    NSURLErrorInternationalRoamingOff API_AVAILABLE(macos(10.7)) = -1018,
    NSURLErrorCallIsActive API_AVAILABLE(macos(10.7)) = -1019,
    NSURLErrorDataNotAllowed API_AVAILABLE(macos(10.7)) = -1020,
    NSURLErrorRequestBodyStreamExhausted API_AVAILABLE(macos(10.7)) = -1021,

    NSURLErrorBackgroundSessionRequiresSharedContainer API_AVAILABLE(macos(10.10)) = -995,
    NSURLErrorBackgroundSessionInUseByAnotherProcess API_AVAILABLE(macos(10.10)) = -996,
    NSURLErrorBackgroundSessionWasDisconnected API_AVAILABLE(macos(10.10)) = -997,
};

@interface NSError : NSObject <NSCopying>
+ (instancetype)errorWithDomain:(NSErrorDomain)domain
                           code:(NSInteger)code
                       userInfo:(nullable NSDictionary<NSErrorUserInfoKey, id>*)dict;
@property(readonly, copy) NSErrorDomain domain;
@property(readonly) NSInteger code;
// Declared non-null even though an error can be created with nil for it; a key that is not in the
// dictionary still gives nil.
@property(readonly, copy) NSDictionary<NSErrorUserInfoKey, id>* userInfo;
@property(readonly, copy) NSString* localizedDescription;
@end

typedef NSString* NSNotificationName;
@interface NSNotification : NSObject <NSCopying>
@property(readonly, copy) NSNotificationName name;
@property(nullable, readonly, retain) id object;
@end

@interface NSOperationQueue : NSObject
@property(class, readonly, strong) NSOperationQueue* mainQueue API_AVAILABLE(macos(10.6));
@end

@interface NSNotificationCenter : NSObject
- (void)postNotificationName:(NSNotificationName)aName object:(nullable id)anObject;
- (id<NSObject>)addObserverForName:(nullable NSNotificationName)name
                            object:(nullable id)obj
                             queue:(nullable NSOperationQueue*)queue
                        usingBlock:(void (^)(NSNotification* notification))block API_AVAILABLE(macos(10.6));
- (void)removeObserver:(id)observer;
@end

// Across processes of the same user; the object, when given, is a string.
@interface NSDistributedNotificationCenter : NSNotificationCenter
+ (NSDistributedNotificationCenter*)defaultCenter;
- (void)postNotificationName:(NSNotificationName)name
                      object:(nullable NSString*)object
                    userInfo:(nullable NSDictionary*)userInfo
          deliverImmediately:(BOOL)deliverImmediately;
@end

@interface NSThread : NSObject
@property(class, readonly) BOOL isMainThread;
@end

@interface NSUserDefaults : NSObject
@property(class, readonly, strong) NSUserDefaults* standardUserDefaults;
- (void)registerDefaults:(NSDictionary<NSString*, id>*)registrationDictionary;
- (nullable id)objectForKey:(NSString*)defaultName;
- (void)setObject:(nullable id)value forKey:(NSString*)defaultName;
@end

typedef NS_ENUM(NSUInteger, NSSearchPathDirectory) {
    // Directories are plain numbers, one per call, whereas the domain mask below is a set of bits.
    NSApplicationSupportDirectory = 14,
    NSDownloadsDirectory = 15,
};
typedef NS_OPTIONS(NSUInteger, NSSearchPathDomainMask) {
    NSUserDomainMask = 1,
};

// URLsForDirectory:inDomains: says where a directory belongs and does not create it, so take the
// first entry, allow for nil, and make sure the directory exists before writing. An answer from
// fileExistsAtPath: holds only for the moment of the call.
@interface NSFileManager : NSObject
@property(class, readonly, strong) NSFileManager* defaultManager;
- (NSArray<NSURL*>*)URLsForDirectory:(NSSearchPathDirectory)directory
                           inDomains:(NSSearchPathDomainMask)domainMask;
- (BOOL)fileExistsAtPath:(NSString*)path;
@end

extern "C" NSString* NSHomeDirectory(void);

@interface NSProcessInfo : NSObject
@property(class, readonly, strong) NSProcessInfo* processInfo;
@property(readonly, copy) NSDictionary<NSString*, NSString*>* environment;
@end

@interface NSBundle : NSObject
@property(class, readonly, strong) NSBundle* mainBundle;
// Nil for a plain executable started outside an application bundle, so it cannot be relied on as a
// name or key there.
@property(nullable, readonly, copy) NSString* bundleIdentifier;
- (nullable id)objectForInfoDictionaryKey:(NSString*)key;
@end

NS_ASSUME_NONNULL_END
