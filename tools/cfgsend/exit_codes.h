// Exit codes of cfgsend; the usage text lists them for integrators.
#pragma once

enum SendExitCode {
    kExitDone = 0,
    kExitUsage = 2,
    kExitRecordUnreadable = 3,
    kExitRecordInvalid = 4,
    kExitCannotStart = 5,
    kExitNoWindow = 6,
    kExitSendFailed = 7,
    kExitEndedEarly = 8,
    kExitDidNotEnd = 9,
    kExitUtilityFailed = 10,
};
