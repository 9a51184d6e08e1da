#pragma once
#include "component/doublecount/DoubleCount.h"
#include "component/doublecount/frmDoubleCount.h"
#include "host/core/NumberFormat.h"
#include "host/db/DemoDoubleCountLayouts.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/HeadlessGrid.h"
#include "tests/fixtures/ScriptedSearch.h"
#include "tests/fixtures/ScriptedUi.h"

namespace doublecount_tests {

// The small company with the dialog's layouts and an earlier count of
// item 1002 in Hovedlager, A-02 (position 3, inn - ut = -6): Total 5,
// counted for 06.05.2024 09:00 and registered 09:05 by "tester".
class DoubleCountTest : public fixtures::CompanyTest {
protected:
    DoubleCountTest()
    {
        // Norwegian decimal commas, whatever the machine's locale.
        host::NumberFormat::setCurrent({QLatin1Char(',')});
        host::db::insertDoubleCountLayouts(us().database());
        company.execute("insert into c..leveringslinje (varenr, varelagerid, transdato, dato, antall, Total, pickid, sign)"
                        " values ('1002', 3, cast('06.05.2024 09:00:00' as datetime),"
                        " cast('06.05.2024 09:05:00' as datetime), 0, 5, -997, 'tester')");
        earlierId = company.scalar("select max(id) from c..leveringslinje").toInt();
        search.install(us());
        doubleCount.setUs(&us());
    }

    // A double count as the count sheet reports it: no storage id.
    QVariant activate(const QString& newCount, const QString& prevcount = QString())
    {
        return doubleCount.Activate(earlierId, QStringLiteral("1002"), newCount, QString(), QStringLiteral("Hovedlager"),
                                    QStringLiteral("A-02"), QStringLiteral("2"), prevcount);
    }

    // Plays the user in the next dialog.
    void inDialog(std::function<void(component::frmDoubleCount&)> user)
    {
        ui.onModal(QStringLiteral("frmDoubleCount"),
                   [user](component::Form& form) { user(static_cast<component::frmDoubleCount&>(form)); });
    }

    ~DoubleCountTest() override { host::NumberFormat::setCurrent(m_savedFormat); }

    static fixtures::HeadlessGrid& grid(component::Grid& g) { return fixtures::HeadlessGrid::of(g); }

    host::NumberFormat m_savedFormat = host::NumberFormat::current();
    qint32 earlierId = 0;
    fixtures::ScriptedUi ui;
    fixtures::SearchScript search;
    component::DoubleCount doubleCount{ui};
};

} // namespace doublecount_tests
