// Keys queued by tests reach the form through the application's own event dispatch.
#include "platform/win/forms.h"
#include "platform/win/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PostedKeys, ArriveThroughTheEventQueueWithTheirModifiers)
{
    Application.Initialize();
    TForm* form = Application.CreateForm<TForm>();
    std::vector<std::string> heard;
    form->OnKeyDown = [&](TObject*, WORD& key, TShiftState shift) {
        heard.push_back(std::to_string(key) + ((shift & ssAlt) ? " alt" : "") + ((shift & ssCtrl) ? " ctrl" : "") +
                        ((shift & ssShift) ? " shift" : ""));
    };
    EXPECT_TRUE(platform::testing::PostKeyDown(VK_RETURN, ssAlt));
    EXPECT_TRUE(platform::testing::PostKeyDown(VK_ESCAPE, 0));
    EXPECT_TRUE(platform::testing::PostKeyDown(VK_F12, ssCtrl | ssShift));
    EXPECT_TRUE(platform::testing::PostKeyDown('A', 0));
    // No key on the keyboard makes this code: nothing is queued.
    EXPECT_FALSE(platform::testing::PostKeyDown(0x5B, 0));
    EXPECT_TRUE(heard.empty()) << "delivered only when the loop dispatches";
    Application.ProcessMessages();
    EXPECT_EQ(heard, (std::vector<std::string>{"13 alt", "27", "123 ctrl shift", "65"}));
    Application.DestroyForms();
}
