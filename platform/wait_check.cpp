// The one hook of the waits outside the key waits.
#include "platform/wait_check.h"

namespace {
WaitCheck waitCheck = nullptr;
}

void SetWaitCheck(WaitCheck check) {
    waitCheck = check;
}

WaitCheck CurrentWaitCheck() {
    return waitCheck;
}
