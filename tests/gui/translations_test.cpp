/*
 * Checks installQtTranslations. A parameterized suite installs Bokmål and then the C locale, and
 * expects Norwegian texts on the standard QMessageBox buttons and on a print-preview string in
 * both cases. Further tests switch between Nynorsk and Bokmål and check which default locale a C
 * locale leaves behind. The fixture's destructor reinstalls Bokmål and restores the system default
 * locale, so the next test starts from the same state.
 */
#include "gui/Translations.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QString buttonText(QMessageBox& box, QMessageBox::StandardButton button)
{
    return box.button(button) ? box.button(button)->text().remove(QLatin1Char('&')) : QStringLiteral("<none>");
}

class QtTranslations : public ::testing::TestWithParam<QLocale> {
protected:
    ~QtTranslations() override
    {
        gui::installQtTranslations(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        QLocale::setDefault(QLocale::system());
    }
};

TEST_P(QtTranslations, TheStandardButtonsReadNorwegian)
{
    // The C locale must give the same Norwegian texts as Bokmål, since both instantiations share
    // these expectations.
    gui::installQtTranslations(GetParam());
    QMessageBox box(QMessageBox::Question, QStringLiteral("Lagertelling"), QStringLiteral("Lagre endringene?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(buttonText(box, QMessageBox::Yes), "Ja");
    EXPECT_EQ(buttonText(box, QMessageBox::No), "Nei");
    EXPECT_EQ(buttonText(box, QMessageBox::Cancel), "Avbryt");
    EXPECT_EQ(QCoreApplication::translate("QPrintPreviewDialog", "Print Preview"), "Forhåndsvisning");
}

INSTANTIATE_TEST_SUITE_P(Locales, QtTranslations,
                         ::testing::Values(QLocale(QLocale::NorwegianBokmal, QLocale::Norway), QLocale::c()),
                         [](const auto& info) {
                             // Test names must be plain identifiers, so each locale is named "C"
                             // or "Bokmal" instead of by its display name.
                             return info.param.language() == QLocale::C ? std::string("C") : std::string("Bokmal");
                         });

TEST(QtTranslationsNynorsk, ANynorskUserGetsNynorskABokmalUserBokmal)
{
    gui::installQtTranslations(QLocale(QLocale::NorwegianNynorsk, QLocale::Norway));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), "Lagra");
    // Reinstalling replaces the Nynorsk texts, so the same source text now reads in its Bokmål
    // form.
    gui::installQtTranslations(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), "Lagre");
    // A text our Bokmål lacks comes from Qt's Nynorsk.
    EXPECT_EQ(QCoreApplication::translate("QErrorMessage", "Warning:"), "Åtvaring:");
}

TEST(QtTranslationsLocale, ACLocaleMakesNorwegianTheDefault)
{
    gui::installQtTranslations(QLocale::c());
    // Installing the C locale also sets Bokmål as the default locale; without a fixture, this test
    // resets the default itself.
    EXPECT_EQ(QLocale().language(), QLocale::NorwegianBokmal);
    QLocale::setDefault(QLocale::system());
}

} // namespace
