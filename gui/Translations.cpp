/*
 * Installs Qt's own translations in Norwegian and can replace them on a later call. The
 * QTranslator objects live in a function-local static list, because Qt keeps only a pointer to
 * each installed translator. Each call first uninstalls and frees what the previous call left,
 * then loads both languages: Bokmål from the program's resources and Nynorsk from Qt's installed
 * translations folder. The order of installing decides which language Qt asks first.
 */
#include "gui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

namespace gui {

namespace {
std::vector<std::unique_ptr<QTranslator>>& installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

void install(const QString& file, const QString& folder)
{
    auto translator = std::make_unique<QTranslator>();
    // A file that fails to load is dropped, and only the other language, if it loaded, is left.
    if (!translator->load(file, folder))
        return;
    QCoreApplication::installTranslator(translator.get());
    installed().push_back(std::move(translator));
}
} // namespace

void installQtTranslations(const QLocale& system)
{
    for (const auto& translator : installed())
        QCoreApplication::removeTranslator(translator.get());
    installed().clear();

    // Only the default locale changes; the argument still says C, so the else branch below puts
    // Bokmål first.
    if (system.language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));

    // Qt asks the translator installed last first.
    const QString bokmal = QStringLiteral("qtbase_nb");
    const QString bokmalFolder = QStringLiteral(":/translations");
    const QString nynorsk = QStringLiteral("qtbase_nn");
    const QString nynorskFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Nynorsk is installed last so that Qt asks it first, with Bokmål as its fallback.
    if (system.language() == QLocale::NorwegianNynorsk) {
        install(bokmal, bokmalFolder);
        install(nynorsk, nynorskFolder);
    } else {
        install(nynorsk, nynorskFolder);
        install(bokmal, bokmalFolder);
    }
}

} // namespace gui
