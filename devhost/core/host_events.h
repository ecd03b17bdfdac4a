// The host's events and their handlers. The host has a handler of its own
// for event 2294, which records each call that reaches it (HostEventCalls),
// so that tests see a plug-in handler pass calls on.
//
// HookHostEvent (event, handler) makes `handler` the event's handler and
// returns a cell that holds the handler it replaced; what that cell holds
// follows HostOptions::previous_event_handler: the host's own handler, null
// (an empty cell), or no cell at all (null is returned). UnhookHostEvent
// (event) puts the replaced handler back.
#pragma once

#include <vector>

#include "devhost/core/host_objects.h"

namespace devhost {

inline constexpr int kPluginHostEvent = 2294;

struct EventCall {
  int event;
  i32 first;
  i32 second;
};

// What the host's own handler returns.
inline constexpr i32 kHostHandlerResult = 1;

// The calls that reached the host's own handler.
std::vector<EventCall>& HostEventCalls();

EventHandler* HookEvent(int event, EventHandler handler);
void UnhookEvent(int event);
// Every event UnhookHostEvent was asked to unhook, in order.
std::vector<int>& UnhookedEvents();

// The host's own handler of event 2294.
EventHandler HostEventHandlerOfHost();

// The event's handler now, or null.
EventHandler CurrentEventHandler(int event);

// Tests only: every event back to the host's own handler, nothing hooked.
void ResetEventsForTesting();

// Raises the event as the host does: calls its handler with the two values
// and returns the result (0 without a handler).
i32 FireHostEvent(int event, i32 first, i32 second);

}  // namespace devhost
