/*
 * Keeps one registration per event number and sends fired events to its current handler. HookEvent
 * installs a handler and hands out a cell with the one it replaced, which UnhookEvent puts back.
 * Registrations and logs are process-wide statics.
 */
#include "devhost/core/host_events.h"

#include <map>

#include "devhost/core/host_state.h"

namespace devhost {
namespace {

i32 SHOPLINK_HOSTCALL HostOwnHandler(i32 first, i32 second) {
  HostEventCalls().push_back({kPluginHostEvent, first, second});
  return kHostHandlerResult;
}

struct Registration {
  EventHandler current = nullptr;
  // The handler the current one replaced: the cell handed to the plug-in.
  EventHandler replaced = nullptr;
  bool hooked = false;
};

std::map<int, Registration>& Registrations() {
  static std::map<int, Registration> registrations = {{kPluginHostEvent, {&HostOwnHandler, nullptr, false}}};
  return registrations;
}

}  // namespace

std::vector<EventCall>& HostEventCalls() {
  static std::vector<EventCall> calls;
  return calls;
}

EventHandler* HookEvent(int event, EventHandler handler) {
  Registration& registration = Registrations()[event];
  using Previous = HostOptions::PreviousEventHandler;
  Previous previous = Options().previous_event_handler;
  // Only kHost saves the old handler. Otherwise the cell holds null, and unhooking leaves the
  // event with no handler, so FireHostEvent returns 0.
  registration.replaced = previous == Previous::kHost ? registration.current : nullptr;
  registration.current = handler;
  registration.hooked = true;
  // The cell lies in a std::map node, so adding other events does not move it; clearing the map
  // ends it.
  return previous == Previous::kNone ? nullptr : &registration.replaced;
}

std::vector<int>& UnhookedEvents() {
  static std::vector<int> events;
  return events;
}

void UnhookEvent(int event) {
  UnhookedEvents().push_back(event);
  Registration& registration = Registrations()[event];
  // A second unhook is logged but must stop here, or it would replace the restored handler with
  // null.
  if (!registration.hooked) return;
  registration.current = registration.replaced;
  registration.replaced = nullptr;
  registration.hooked = false;
}

void ResetEventsForTesting() {
  Registrations().clear();
  Registrations()[kPluginHostEvent] = {&HostOwnHandler, nullptr, false};
}

EventHandler HostEventHandlerOfHost() { return &HostOwnHandler; }

EventHandler CurrentEventHandler(int event) {
  auto found = Registrations().find(event);
  return found != Registrations().end() ? found->second.current : nullptr;
}

i32 FireHostEvent(int event, i32 first, i32 second) {
  EventHandler handler = CurrentEventHandler(event);
  return handler != nullptr ? handler(first, second) : 0;
}

}  // namespace devhost
