#pragma once
// The availability and declaration macros of Apple's SDK, for the declarations in this folder.
//
//   API_AVAILABLE(macos(11.3))  marks a declaration as introduced in macOS 11.3, so a use outside
//                               @available (or an API_AVAILABLE context) is an availability error.
// One platform per use; these declarations name only macOS.

#define API_AVAILABLE(...) SDK_AVAILABLE_##__VA_ARGS__
#define SDK_AVAILABLE_macos(version) __attribute__((availability(macos, introduced = version)))
#define API_DEPRECATED(message, ...) SDK_DEPRECATED_##__VA_ARGS__
#define SDK_DEPRECATED_macos(introduced_version, deprecated_version) \
    __attribute__((availability(macos, introduced = introduced_version, deprecated = deprecated_version)))
// A declaration that Apple says "will be deprecated": no release deprecates it yet.
#define API_TO_BE_DEPRECATED 100000

// Pointers in declarations between these are non-null unless marked nullable (_Nullable), as in Apple's headers.
#define NS_ASSUME_NONNULL_BEGIN _Pragma("clang assume_nonnull begin")
#define NS_ASSUME_NONNULL_END _Pragma("clang assume_nonnull end")
#define NS_UNAVAILABLE __attribute__((unavailable))
#define NS_DESIGNATED_INITIALIZER __attribute__((objc_designated_initializer))
#define NS_RETURNS_INNER_POINTER __attribute__((objc_returns_inner_pointer))
#define NS_REQUIRES_SUPER __attribute__((objc_requires_super))
#define NS_FORMAT_FUNCTION(format_index, first_argument) \
    __attribute__((format(__NSString__, format_index, first_argument)))
#define NS_TYPED_EXTENSIBLE_ENUM
#define NS_SWIFT_NAME(name)

// As in C++ with Apple's headers: an enumeration with a fixed underlying type, and option sets whose
// combinations are values of the underlying type.
#define NS_ENUM(type, name) \
    enum name : type name;  \
    enum name : type
#define NS_OPTIONS(type, name) \
    type name;                 \
    enum : type
// The codes of an error domain: an anonymous enumeration of NSInteger tied to the domain's name.
#define NS_ERROR_ENUM(domain) enum __attribute__((ns_error_domain(domain))) : NSInteger
