#pragma once
// The parts of libdispatch in use: the main queue, asynchronous submission, submission after a delay, and
// signal sources.

#include <Availability.h>
#include <stdint.h>

NS_ASSUME_NONNULL_BEGIN

#define NSEC_PER_SEC 1000000000ull
#define NSEC_PER_MSEC 1000000ull
#define NSEC_PER_USEC 1000ull
#define USEC_PER_SEC 1000000ull
#define MSEC_PER_SEC 1000ull

// Zero is now; every other value is an opaque encoding of a point in time.
typedef uint64_t dispatch_time_t;
#define DISPATCH_TIME_NOW (0ull)
#define DISPATCH_TIME_FOREVER (~0ull)

@protocol OS_dispatch_object
@end
typedef id<OS_dispatch_object> dispatch_object_t;
@protocol OS_dispatch_queue <OS_dispatch_object>
@end
typedef id<OS_dispatch_queue> dispatch_queue_t;
@protocol OS_dispatch_source <OS_dispatch_object>
@end
typedef id<OS_dispatch_source> dispatch_source_t;
typedef const struct dispatch_source_type_s* dispatch_source_type_t;
typedef void (^dispatch_block_t)(void);
typedef void (*dispatch_function_t)(void* _Nullable);

extern "C" {
dispatch_queue_t dispatch_get_main_queue(void);
void dispatch_async(dispatch_queue_t queue, dispatch_block_t block);
void dispatch_async_f(dispatch_queue_t queue, void* _Nullable context, dispatch_function_t work);
dispatch_time_t dispatch_time(dispatch_time_t when, int64_t delta) API_AVAILABLE(macos(10.6));
void dispatch_after(dispatch_time_t when, dispatch_queue_t queue, dispatch_block_t block)
    API_AVAILABLE(macos(10.6));
extern const struct dispatch_source_type_s _dispatch_source_type_signal;
#define DISPATCH_SOURCE_TYPE_SIGNAL (&_dispatch_source_type_signal)
dispatch_source_t dispatch_source_create(dispatch_source_type_t type, uintptr_t handle, uintptr_t mask,
                                         dispatch_queue_t _Nullable queue) API_AVAILABLE(macos(10.6));
void dispatch_source_set_event_handler(dispatch_source_t source, dispatch_block_t handler)
    API_AVAILABLE(macos(10.6));
void dispatch_resume(dispatch_object_t object) API_AVAILABLE(macos(10.6));
}

NS_ASSUME_NONNULL_END
