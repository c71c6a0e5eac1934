// The result helpers shared by the planet file, the text table and the safe write.
#include "files/file_result.h"

#include <cstdio>
#include <cstring>

FileResult OkResult() {
    return StatusResult(FileStatus::Ok);
}

FileResult StatusResult(FileStatus status) {
    FileResult r{};
    r.status = status;
    r.wrongSize = -1;
    return r;
}

FileResult FailedResult(int error) {
    FileResult r = StatusResult(FileStatus::Failed);
    r.error = error;
    std::snprintf(r.reason, sizeof r.reason, "%s", std::strerror(error));
    return r;
}

FileResult FailedResultWith(int error, const char* reason) {
    FileResult r = FailedResult(error);
    std::snprintf(r.reason, sizeof r.reason, "%s", reason);
    return r;
}
