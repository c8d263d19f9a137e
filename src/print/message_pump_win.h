// Lets the window system run while the utility is busy inside a message.
#pragma once

// Removes at most one pending message of the calling thread, for any window,
// and translates and dispatches it. Never waits.
void pumpOneMessage();
