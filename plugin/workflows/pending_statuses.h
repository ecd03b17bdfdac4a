// Order statuses still to be sent: pushed to the shop before an import for
// the installations that keep them pending.
#pragma once

namespace shoplink::workflows {

// Sends the status of every sales document whose status is still pending.
void PushPendingOrderStatuses();

}  // namespace shoplink::workflows
