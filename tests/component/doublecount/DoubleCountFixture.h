#pragma once
#include "component/doublecount/DoubleCount.h"
#include "component/doublecount/frmDoubleCount.h"
#include "tests/fixtures/CompanyFixture.h"
#include "tests/fixtures/DecimalComma.h"
#include "tests/fixtures/EarlierCount.h"
#include "tests/fixtures/HeadlessGrid.h"
#include "tests/fixtures/ScriptedSearch.h"
#include "tests/fixtures/ScriptedUi.h"

namespace doublecount_tests {

// The small company with an earlier count (fixtures::addEarlierCount).
class DoubleCountTest : public fixtures::CompanyTest {
protected:
    DoubleCountTest()
    {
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

    static fixtures::HeadlessGrid& grid(component::Grid& g) { return fixtures::HeadlessGrid::of(g); }

    fixtures::DecimalComma decimalComma;
    qint32 earlierId = fixtures::addEarlierCount(company);
    fixtures::ScriptedUi ui;
    fixtures::SearchScript search;
    component::DoubleCount doubleCount{ui};
};

} // namespace doublecount_tests
