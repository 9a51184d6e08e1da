/*
 * Tests frmBuzy, a modeless progress window, through a ScriptedUi that records the forms shown,
 * tips and event passes. The first test checks that the two percent changes emit percentChanged
 * and give two event passes, that the tip is shown for 2000 ms, and that Hide clears Visible. The
 * second checks that each new instance starts with the default caption, percent, size and
 * owner-centred position.
 */
#include "component/common/frmBuzy.h"
#include "tests/fixtures/ScriptedUi.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

using component::frmBuzy;

TEST(frmBuzy, ShowsOverItsOwnerAndBreathesAtEveryStep)
{
    fixtures::ScriptedUi ui;
    auto buzy = std::make_unique<frmBuzy>(ui);
    QSignalSpy bar(buzy.get(), &frmBuzy::percentChanged);
    buzy->setCaption("Lagrer varetelling");
    buzy->Show(nullptr);
    buzy->setPercent(0);
    buzy->setBallonTips("Prosesserer filen, vennligst vent...");
    buzy->setPercent(100);
    buzy->Hide();

    EXPECT_EQ(buzy->Percent(), 100);
    // Only the two setPercent calls emit, one signal each.
    ASSERT_EQ(bar.count(), 2);
    EXPECT_EQ(bar.at(0).at(0).value<qint16>(), 0);
    EXPECT_EQ(bar.at(1).at(0).value<qint16>(), 100);
    EXPECT_EQ(ui.eventPasses(), 2);
    EXPECT_EQ(ui.log(), "modeless frmBuzy [Lagrer varetelling]\n"
                        "tip[frmBuzy 2000ms] Prosesserer filen, vennligst vent...\n"
                        "hide frmBuzy");
    EXPECT_FALSE(buzy->Visible());
}

TEST(frmBuzy, EveryRunGetsAFreshUntitledWindow)
{
    fixtures::ScriptedUi ui;
    for (int run = 0; run < 2; ++run) {
        frmBuzy buzy(ui);
        EXPECT_EQ(buzy.Caption(), ".....");
        EXPECT_EQ(buzy.Percent(), 0);
        EXPECT_EQ(buzy.Width(), 5700);
        EXPECT_EQ(buzy.Height(), 885);
        EXPECT_EQ(buzy.startUpPosition(), component::Form::StartUp::CenterOwner);
        buzy.Show(nullptr);
        buzy.setPercent(40 + run);
    }
    // Percent changes leave no line in the log; only the two modeless shows are recorded.
    EXPECT_EQ(ui.log(), "modeless frmBuzy [.....]\nmodeless frmBuzy [.....]");
}

} // namespace
