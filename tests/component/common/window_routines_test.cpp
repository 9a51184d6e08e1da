/*
 * Checks the window helpers against a scripted UI. CenterForm centres a form on the screen, and
 * GetClientRectTwips reports a rectangle only while its handle belongs to a live, shown window.
 * BusyPointer and NormalPointer switch the pointer state.
 */
#include "component/common/WindowRoutines.h"
#include "component/common/frmBuzy.h"
#include "component/common/frmSelect.h"
#include "tests/fixtures/ScriptedUi.h"

#include <gtest/gtest.h>

namespace {

using component::ClientRectTwips;

TEST(WindowRoutines, CenterFormPlacesTheWindowInTheMiddleOfTheScreen)
{
    fixtures::ScriptedUi ui; // 28800 x 16200 twips
    component::frmSelect select(ui);
    component::CenterForm(select);
    // The fixture screen is 28800 twips wide and frmSelect is 4935 wide, so the expected left is
    // (28800 - 4935) / 2 = 11932 by integer division.
    EXPECT_EQ(select.Left(), (28800 - 4935) / 2);
    EXPECT_EQ(select.Top(), (16200 - 2475) / 2);
}

TEST(WindowRoutines, ClientRectOfShownWindowsOnly)
{
    fixtures::ScriptedUi ui;
    auto buzy = std::make_unique<component::frmBuzy>(ui);
    const int handle = buzy->hWnd();
    EXPECT_NE(handle, 0);
    // A window that is created but not yet shown yields the default, empty rectangle.
    EXPECT_EQ(component::GetClientRectTwips(ui, handle), ClientRectTwips{});

    buzy->Show(nullptr);
    // 5700 x 885 twips are 380 x 59 pixels at 15 twips per pixel.
    EXPECT_EQ(component::GetClientRectTwips(ui, handle), (ClientRectTwips{0, 0, 5700, 885, 885, 5700}));

    // Once the form is destroyed, its old handle gives the empty rectangle again, just as handle 0
    // does.
    buzy.reset();
    EXPECT_EQ(component::GetClientRectTwips(ui, handle), ClientRectTwips{});
    EXPECT_EQ(component::GetClientRectTwips(ui, 0), ClientRectTwips{});
}

TEST(WindowRoutines, PointerGoesBusyAndBack)
{
    fixtures::ScriptedUi ui;
    component::BusyPointer(ui);
    // Two busy calls followed by one normal call leave the pointer normal, so the calls are not
    // counted.
    component::BusyPointer(ui);
    EXPECT_TRUE(ui.busy());
    component::NormalPointer(ui);
    EXPECT_FALSE(ui.busy());
}

} // namespace
