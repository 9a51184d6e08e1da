/*
 * Tests fixtures::ScriptedUi, the scripted user that window tests rely on. Answers are queued with
 * answerMsgBox, answerInput and answerFileOpen and consumed in order by MsgBox, InputBox and
 * FileOpen, and each shown dialog is written to log(). Questions out of script, a wrong title,
 * unused answers and modal forms left open are reported as nonfatal gtest failures, which
 * EXPECT_NONFATAL_FAILURE from gtest-spi catches and matches by message.
 */
#include "component/common/frmSelect.h"
#include "tests/fixtures/ScriptedUi.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using component::MsgAnswer;
using component::MsgButtons;
using component::MsgIcon;

// The scripted user is what every window test leans on: it must fail loudly.
TEST(ScriptedUi, AnswersInOrderAndLogsWhatWasShown)
{
    fixtures::ScriptedUi ui;
    ui.answerMsgBox("Vil du lagre endringene?", "Lagre endringer?", MsgAnswer::No);
    ui.answerInput("Dato:", "Håndterminal", "01.02.2024");
    ui.answerFileOpen("Velg tellefil", "/tmp/telling.csv");
    // An OK-only box answers OK without using the script: the queued answer stays for the next
    // question.
    EXPECT_EQ(ui.MsgBox("Du må angi lager og lokasjon!", MsgButtons::OK, MsgIcon::Information, "Lagertelling"),
              MsgAnswer::OK);
    EXPECT_EQ(ui.MsgBox("Vil du lagre endringene?", MsgButtons::YesNoCancel, MsgIcon::Question, "Lagre endringer?"),
              MsgAnswer::No);
    EXPECT_EQ(ui.InputBox("Dato:", "Håndterminal", ""), "01.02.2024");
    EXPECT_EQ(ui.FileOpen("Velg tellefil", "Tekst (*.csv)", ""), "/tmp/telling.csv");
    // A box with no choice is logged without an arrow; the others show the answer given after
    // "->".
    EXPECT_EQ(ui.log(), "msgbox[Lagertelling] Du må angi lager og lokasjon!\n"
                        "msgbox[Lagre endringer?] Vil du lagre endringene? -> No\n"
                        "input[Håndterminal] Dato: -> 01.02.2024\n"
                        "fileopen[Velg tellefil] -> /tmp/telling.csv");
}

TEST(ScriptedUi, FailsOnQuestionsOutOfScript)
{
    // A question with no queued answer fails.
    EXPECT_NONFATAL_FAILURE(
        {
            fixtures::ScriptedUi ui;
            ui.MsgBox("Vil du lagre endringene?", MsgButtons::YesNoCancel, MsgIcon::Question, "Lagre endringer?");
        },
        "not in the script");
    // The queued answer expects the title "Lagre", but the box shows another title.
    EXPECT_NONFATAL_FAILURE(
        {
            fixtures::ScriptedUi ui;
            ui.answerMsgBox("Vil du lagre endringene?", "Lagre", MsgAnswer::Yes);
            ui.MsgBox("Vil du lagre endringene?", MsgButtons::YesNo, MsgIcon::Question, "Lagre endringer?");
        },
        "message box title");
    // An answer still queued when ui is destroyed at the end of the block is reported.
    EXPECT_NONFATAL_FAILURE(
        {
            fixtures::ScriptedUi ui;
            ui.answerMsgBox("Endinger lagret.", "Lagret", MsgAnswer::OK);
        },
        "never asked for");
    // The onModal handler does nothing, so the form is still open once it returns.
    EXPECT_NONFATAL_FAILURE(
        {
            fixtures::ScriptedUi ui;
            component::frmSelect select(ui);
            ui.onModal("frmSelect", [](component::Form&) {});
            ui.showModal(select, nullptr);
        },
        "left open");
}

} // namespace
