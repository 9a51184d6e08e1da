/*
 * Saves and restores a window's left, top, width and height as numbers under one settings section
 * per application. Saving is skipped for a minimised window. Loading reads each value with the
 * window's current one as the default, so a missing or unreadable entry changes nothing.
 */
#include "component/common/WindowPlacement.h"

#include "component/common/Form.h"
#include "host/settings/SettingsStore.h"

#include <QLocale>
#include <cmath>

namespace component {

namespace {
const QString Section = QStringLiteral("wsize");

// An empty name falls back to the component's own.
QString applicationOf(const QString& application)
{
    return application.isEmpty() ? QStringLiteral("StorageCount") : application;
}

// Written as the host wrote a single-precision number: "15000", "1234.5".
QString numberText(int twips) { return QLocale::c().toString(float(twips), 'g', 7); }

int readTwips(const host::settings::SettingsStore& store, const QString& application, const QString& key, int current)
{
    bool ok = false;
    // The current value, written as text, is the default, so a missing key reads back unchanged.
    const float value = QLocale::c().toFloat(store.read(application, Section, key, numberText(current)).trimmed(), &ok);
    // lround rounds half away from zero: "1234.5" gives 1235. An unreadable or infinite value
    // keeps current.
    return ok && std::isfinite(value) ? int(std::lround(value)) : current;
}
} // namespace

void SaveWindowPlacement(const Form& window, const QString& application)
{
    // Minimised geometry is not stored, so the last normal values stay.
    if (window.windowState() == Form::WindowState::Minimized)
        return;
    const QString app = applicationOf(application);
    host::settings::SettingsStore store;
    store.write(app, Section, QStringLiteral("left"), numberText(window.Left()));
    store.write(app, Section, QStringLiteral("top"), numberText(window.Top()));
    store.write(app, Section, QStringLiteral("width"), numberText(window.Width()));
    store.write(app, Section, QStringLiteral("height"), numberText(window.Height()));
}

void LoadWindowPlacement(Form& window, const QString& application)
{
    const QString app = applicationOf(application);
    const host::settings::SettingsStore store;
    window.setLeft(readTwips(store, app, QStringLiteral("left"), window.Left()));
    window.setTop(readTwips(store, app, QStringLiteral("top"), window.Top()));
    // Width first, then height; each resize keeps the other dimension as it stands at that moment.
    window.resize(readTwips(store, app, QStringLiteral("width"), window.Width()), window.Height());
    window.resize(window.Width(), readTwips(store, app, QStringLiteral("height"), window.Height()));
}

} // namespace component
