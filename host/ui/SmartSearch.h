#pragma once
#include "host/session/HostObject.h"

#include <QString>
#include <functional>
#include <vector>

namespace host::ui {

// The host's type-ahead search of a grid cell (qTypeSearchLib.qTemplate): a
// small list under the cell that narrows as the user types; the row picked
// goes back to the window through the callback given to Setup.
//
// Its tag says what it lists, a filter may follow after "|":
//   "varenr"             items (item number, name), matched on number and name
//   "vareenhet|<item>"   the units of that item (unit, base units in it)
// Once set, Tag reads the definition's name alone, so the window can tell
// from it what was picked.
class qTemplate : public HostObject {
public:
    static constexpr const char* ProgId = "qTypeSearchLib.qTemplate";
    static constexpr int MaxRows = 50;

    // value: the picked row's key (item number, unit); rowIndex: its row in the list, from 0.
    using ItemSelected = std::function<void(const QString& value, int rowIndex)>;

    struct Row {
        QString value;
        QString text;
    };

    // The session, the window the list belongs to (its handle) and where picks go.
    virtual void Setup(Session* us, int ownerHwnd, ItemSelected itemSelected);
    // Opens a new list; it shows the rows of the tag set next.
    virtual void Activate();
    // Closes the list without a pick.
    virtual void Deactivate();
    bool isActive() const { return m_active; }

    QString ColWidths() const { return m_colWidths; }
    void setColWidths(const QString& widths) { m_colWidths = widths; }
    QString Tag() const { return m_tag; }
    void setTag(const QString& definition);
    // The filter part of the definition ("1002" of "vareenhet|1002").
    QString filter() const { return m_filter; }

    // The rows the definition lists for the typed text (all of them for an
    // empty one), at most MaxRows; none for a definition it does not know.
    std::vector<Row> rows(const QString& typed) const;

protected:
    int ownerHwnd() const { return m_ownerHwnd; }
    // The platform shows the list for the current tag, or takes it away.
    virtual void showList() {}
    virtual void hideList() {}
    // The user took a row: the list closes and the window hears of it.
    void pick(const QString& value, int rowIndex);

private:
    std::vector<Row> p_Items(const QString& typed) const;
    std::vector<Row> p_Units(const QString& typed) const;

    int m_ownerHwnd = 0;
    ItemSelected m_itemSelected;
    bool m_active = false;
    QString m_colWidths;
    QString m_tag;
    QString m_filter;
};

} // namespace host::ui
