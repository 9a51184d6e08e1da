#pragma once
#include "component/common/frmSelect.h"
#include "host/core/Amount.h"
#include "host/core/NumberFormat.h"
#include "host/log/ErrorLog.h"
#include "host/session/Session.h"
#include "tests/fixtures/CountSheetFixture.h"
#include "tests/fixtures/ScriptedSearch.h"
#include "tests/fixtures/ScriptedSmartSearch.h"

#include <functional>

namespace sheet_tests {

// A quantity as the sheet writes it.
inline QString units(qint64 n) { return host::Amount::fromUnits(n).toString(); }

// The host's error log, kept in a list: "lcReg_CheckEdit: <description>".
class RecordingErrorLog : public host::log::QelLibrary {
public:
    explicit RecordingErrorLog(QStringList& lines) : m_log(lines) {}
    host::log::ErrorLog& Log() override { return m_log; }

private:
    struct Lines : host::log::ErrorLog {
        explicit Lines(QStringList& lines) : lines(lines) {}
        void QelReportAllErrors(const QString& procName, const QString& description, long, bool) override
        {
            lines << procName + QStringLiteral(": ") + description;
        }
        QStringList& lines;
    } m_log;
};

// The searches the user answers and the error log; they outlive the sheet
// that holds their objects.
struct SheetScripts {
    fixtures::SearchScript search;
    fixtures::SmartSearchScript smart;
    QStringList loggedErrors;
};

// The count sheet on the small company with Norwegian decimal commas, the
// item search and the type-ahead search played from scripts, errors logged
// into a list.
class LineEntryTest : private SheetScripts, public fixtures::CountSheetTest {
protected:
    LineEntryTest()
    {
        host::NumberFormat::setCurrent({QLatin1Char(',')});
        search.install(us());
        smart.install(us());
        us().registerObject(QString::fromLatin1(host::log::QelLibrary::ProgId),
                            [this] { return std::make_unique<RecordingErrorLog>(loggedErrors); });
    }
    ~LineEntryTest() override { host::NumberFormat::setCurrent(m_savedFormat); }

    using SheetScripts::loggedErrors;
    using SheetScripts::search;
    using SheetScripts::smart;

    // Opens a new sheet; the user's log starts with what happens on it. The
    // built-in layouts apply even after a sheet with the host's ones.
    void open(fixtures::SheetLayouts layouts = fixtures::SheetLayouts::BuiltIn)
    {
        if (layouts == fixtures::SheetLayouts::BuiltIn)
            us().database().execute(QStringLiteral("delete from layout where sett = 'StorageCount'"), {});
        CountSheetTest::open(layouts);
        ui.clearLog();
    }

    QString at(int row, int col) { return lines().cell(row, col); }
    QString errors() const { return loggedErrors.join(QLatin1Char('\n')); }

    // The line's item, name, storage and location, ";" between them:
    // "1002;Melk lett 1 l;1;Hovedlager;2;A-02".
    QString position(int row)
    {
        const auto& c = cols();
        QStringList cells;
        for (int col : {c.ident, c.itemname, c.storage_id, c.storage, c.location_id, c.location})
            cells << at(row, col);
        return cells.join(QLatin1Char(';'));
    }

    // Plays the user in the next pop-up list of the sheet.
    void inPickList(std::function<void(component::frmSelect&, fixtures::HeadlessGrid&)> user)
    {
        ui.onModal(QStringLiteral("frmSelect"), [user](component::Form& form) {
            auto& list = static_cast<component::frmSelect&>(form);
            user(list, fixtures::HeadlessGrid::of(list.list()));
        });
    }
    void escapePickList()
    {
        inPickList([](component::frmSelect&, fixtures::HeadlessGrid& list) { list.press(component::KeyEscape); });
    }

private:
    host::NumberFormat m_savedFormat = host::NumberFormat::current();
};

} // namespace sheet_tests
