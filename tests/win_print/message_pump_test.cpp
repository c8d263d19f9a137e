/*
 * Checks that pumpOneMessage takes one message per call and returns when there is none. A window
 * procedure counts the WM_APP messages that reach it, and the test compares the count after each
 * call.
 */
#include "print/message_pump_win.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

int dispatched = 0;

LRESULT CALLBACK countingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP)
        ++dispatched;
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(MessagePumpTest, DispatchesOneMessageAndNeverWaits)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = countingProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "PumpTestClass";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = CreateWindowExA(0, "PumpTestClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  instance, nullptr);
    ASSERT_NE(window, nullptr);

    MSG message;
    // Drops what creating the window may have queued; such a message would use up one of the pump
    // calls counted below.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    dispatched = 0;
    PostMessageA(window, WM_APP, 0, 0);
    PostMessageA(window, WM_APP, 0, 0);
    pumpOneMessage();
    EXPECT_EQ(dispatched, 1);
    pumpOneMessage();
    EXPECT_EQ(dispatched, 2);
    pumpOneMessage();  // empty queue: returns at once
    EXPECT_EQ(dispatched, 2);

    // Messages for no window are taken off the queue too.
    PostThreadMessageA(GetCurrentThreadId(), WM_APP, 0, 0);
    pumpOneMessage();
    // With no window the message cannot reach countingProc, so the count says nothing and the
    // queue itself is looked at.
    EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_APP, WM_APP, PM_NOREMOVE));

    DestroyWindow(window);
    UnregisterClassA("PumpTestClass", instance);
}

}  // namespace
