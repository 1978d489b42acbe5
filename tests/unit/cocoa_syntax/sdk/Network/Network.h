/*
 * Declares the C interface of a network path monitor. A caller creates a monitor, gives it a
 * handler and a queue, starts it, and reads the status of the path passed to the handler until it
 * cancels the monitor.
 */
#pragma once
// The parts of the Network framework in use: a path monitor that reports changes of the network path.

#import <Availability.h>
#import <dispatch/dispatch.h>

NS_ASSUME_NONNULL_BEGIN

@protocol OS_nw_path_monitor
@end
@protocol OS_nw_path
@end
typedef id<OS_nw_path_monitor> nw_path_monitor_t;
typedef id<OS_nw_path> nw_path_t;

typedef enum {
    nw_path_status_invalid = 0,
    nw_path_status_satisfied = 1,
    nw_path_status_unsatisfied = 2,
    nw_path_status_satisfiable = 3,
} nw_path_status_t;

typedef void (^nw_path_monitor_update_handler_t)(nw_path_t path);

extern "C" {
nw_path_monitor_t nw_path_monitor_create(void) API_AVAILABLE(macos(10.14));
void nw_path_monitor_set_update_handler(nw_path_monitor_t monitor, nw_path_monitor_update_handler_t update_handler)
    API_AVAILABLE(macos(10.14));
// The update handler runs on this queue, so set it before starting; a handler that touches the
// user interface needs the main queue.
void nw_path_monitor_set_queue(nw_path_monitor_t monitor, dispatch_queue_t queue) API_AVAILABLE(macos(10.14));
void nw_path_monitor_start(nw_path_monitor_t monitor) API_AVAILABLE(macos(10.14));
void nw_path_monitor_cancel(nw_path_monitor_t monitor) API_AVAILABLE(macos(10.14));
nw_path_status_t nw_path_get_status(nw_path_t path) API_AVAILABLE(macos(10.14));
}

NS_ASSUME_NONNULL_END
