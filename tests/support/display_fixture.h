// A hidden window and a display device over it, for tests that set the display up.
#pragma once

#include "app/MainUnit.h"
#include "display/GxDirectDraw.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/win/forms.h"

#include <gtest/gtest.h>

#include <memory>

// Gives each test a fresh form and a device made from its handle, with the DirectDraw test hooks
// reset before and after so that no hook setting carries over. Teardown order matters: surfaces go
// first, then the device, then the form whose handle the device was given.
class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        platform::ddraw_testing::ResetTestHooks();
        form = std::make_unique<TForm>();
        device = std::make_unique<TGxDirectDraw>(form->Handle(), true);
    }
    void TearDown() override
    {
        if (device)
            device->ReleaseSurfaces();
        device.reset();
        form.reset();
        platform::ddraw_testing::ResetTestHooks();
    }

    static TDisplaySettings Settings(bool fullScreen)
    {
        TDisplaySettings s = DefaultDisplaySettings();
        s.FullScreen = fullScreen;
        return s;
    }

    std::unique_ptr<TForm> form;
    std::unique_ptr<TGxDirectDraw> device;
};
