/*
 * Answers the count sheet's questions about items and places: whether an item or EAN code exists,
 * which item a code belongs to, and which storages and locations to offer for an item. Storage and
 * location lists come from the storage library's list call, lose their field-name row, and get an
 * undefined entry on top when the stock library reports the item's stock there without a place.
 * p_SearchItem takes a typed id or code as it stands, otherwise opens the search window, then
 * warns about the item's type and refreshes the sheet.
 */
#include "component/sheet/frmCount.h"

#include "component/common/SubMini.h"
#include "component/common/Ui.h"
#include "host/db/SqlQuote.h"
#include "host/search/QSoek.h"
#include "host/session/Session.h"
#include "host/stock/qf_lagerAdm.h"
#include "host/stock/qf_vare.h"
#include "host/stock/storageC.h"
#include "host/ui/SmartSearch.h"

namespace component {

using host::db::numberLiteral;
using host::db::quoteText;

namespace {

// addUndefinedEntry looks for this text to skip a second entry, while the entry it inserts carries
// the name its caller passes.
const QString UndefinedName = QStringLiteral("<undefined>");

// A library list (field names in its first row) without that row.
void loadList(TextTable& list, const host::text::Array2D& array)
{
    list.SetContents(array);
    // Rows count from 1, so this drops the field-name row; an array holding only that row leaves
    // an empty list.
    list.DeleteRow(1);
}

// The undefined entry heads a list when the stock library has stock there.
void addUndefinedEntry(TextTable& list, const QString& name)
{
    // A list that already has the entry is left alone, so a repeated call still gives one
    // undefined row.
    if (list.FindRow(UndefinedName, 1, 2) > 0)
        return;
    // The new first row holds 0 in columns 1 and 3 and the shown name in column 2.
    list.InsertRow(1);
    list.SetTextArray(1, 1, QStringLiteral("0"));
    list.SetTextArray(2, 1, name);
    list.SetTextArray(3, 1, QStringLiteral("0"));
}

} // namespace

bool frmCount::p_DoesItemExist(const QString& id) { return m_Vare->DoesArticleExistEx(id, true); }

bool frmCount::p_DoesItemExistEx(const QString& id, QString& itemFromEan)
{
    // Cleared first so the caller sees an empty code result whenever the match is by item number
    // or there is none.
    itemFromEan.clear();
    bool foundByEan = false;
    if (!m_Vare->DoesArticleExistEx3(id, foundByEan, true))
        return false;
    // The library's current item is the one behind the code.
    if (foundByEan)
        itemFromEan = m_Vare->GetPropertyOnCurrent(QStringLiteral("varenr"));
    // True both for a match by item number and for one by code.
    return true;
}

QString frmCount::p_GetItemFromEAN(const QString& ean)
{
    // The code is trimmed before quoting, so spaces around a typed code do not stop a match.
    const TextTable answer(m_us->stdlib().runcomboquery(
        QStringLiteral(";;select varenr as it from c..EAN_NR where EAN = ") + quoteText(ean.trimmed())));
    // The first cell of the answer; p_DoesEANExist counts an empty text here as no such code.
    return answer.TextArray(1, 1);
}

bool frmCount::p_DoesEANExist(const QString& ean) { return !p_GetItemFromEAN(ean).isEmpty(); }

void frmCount::p_GetItemStorages(TextTable& list, const QString& item)
{
    // Only storages where the item has a varelager row are offered.
    loadList(list, m_LagerAdm->getlist(
                       QStringLiteral("id in (select lager from c..varelager where vareident = %1)").arg(quoteText(item))));
    if (m_Storage->DoesItemExistInNullStore(item))
        addUndefinedEntry(list, GetMessage(QStringLiteral("undefined"), m_Messages));
}

void frmCount::p_GetStorageLocations(TextTable& list, qint32 storageId, const QString& item)
{
    // Every location of the storage is offered, whatever the item.
    loadList(list, m_LagerAdm->getlist(QStringLiteral(" Lagerid = ") + numberLiteral(qint64(storageId)), true));
    // Storage 0 always gets the undefined entry; another storage gets it only when the item has
    // stock there without a location.
    if (storageId == 0 || m_Storage->DoesItemExistInNullLocation(item, storageId))
        addUndefinedEntry(list, GetMessage(QStringLiteral("undefined"), m_Messages));
}

void frmCount::p_GetItemLocations(TextTable& list, qint32 storageId, const QString& item)
{
    // Unlike p_GetStorageLocations, only locations of this storage that hold a varelager row for
    // the item.
    loadList(list, m_LagerAdm->getlist(QStringLiteral(" lagerid = ") + numberLiteral(qint64(storageId))
                                           + QStringLiteral(" and id in (select lokasjonid from c..varelager where vareident = ")
                                           + quoteText(item) + QLatin1Char(')'),
                                       true));
    if (storageId == 0 || m_Storage->DoesItemExistInNullLocation(item, storageId))
        addUndefinedEntry(list, GetMessage(QStringLiteral("undefined"), m_Messages));
}

QString frmCount::p_SearchItem(const QString& typedId)
{
    if (host::ui::qTemplate* smart = smartSearch())
        smart->Deactivate();

    // The call that brings the search service goes on past a failing step,
    // as the user would after a notice; later calls leave failures to the caller.
    bool firstUse = false;
    if (!m_Search) {
        try {
            // If creation throws, m_Search stays empty, so the next call tries to create it again.
            m_Search = m_us->create<host::QSoekLib::QSoek>(QStringLiteral("QSoekLib.QSoek"));
        } catch (const std::exception&) {
            return QString();
        }
        m_Search->setUs(m_us);
        firstUse = true;
    }
    // On first use each step's exception is logged and the later steps still run; on later calls
    // an exception leaves the method and skips the steps after it.
    const auto step = [this, firstUse](const char* name, auto&& work) {
        if (!firstUse) {
            work();
            return;
        }
        try {
            work();
        } catch (const std::exception& e) {
            p_LogError(QStringLiteral("p_SearchItem ") + QString::fromLatin1(name), e);
        }
    };

    QString result;
    step("search", [&] {
        // Empty input opens the whole search list; other input is tried as an item or code first
        // and only opens the window, filtered on varenavn1, when neither matches.
        if (!typedId.isEmpty()) {
            QString fromEan;
            if (p_DoesItemExistEx(typedId, fromEan))
                result = fromEan.isEmpty() ? typedId : fromEan;
            else if (m_Search->Show(QStringLiteral("s_varer"), QStringLiteral("varenavn1=") + typedId, true, hWnd()))
                result = m_Search->m_returnedvalue;
        } else if (m_Search->Show(QStringLiteral("s_varer"), QString(), true, hWnd())) {
            result = m_Search->m_returnedvalue;
        }
    });
    step("no stock", [&] {
        // isnull turns a missing type into 0 and the default 0 covers an item with no row, so only
        // a type amounting to 3 brings the message.
        const QVariant type = m_us->db().getsql(
            QStringLiteral("select isnull(lagertype,0) as it from c..varer where varenr = ") + quoteText(result),
            QStringLiteral("it"), 0);
        if (ToAmount(type) == host::Amount::fromUnits(3))
            ui().MsgBox(GetMessageOr(m_Messages, QStringLiteral("nostorage"),
                                     QStringLiteral("Varen %1 varer er merket som type ingen lager"), result),
                        MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Ingen lager"));
    });
    // The sheet is refreshed even when nothing was chosen.
    step("refresh", [&] { p_RefreshSheet(); });
    // Empty when the search window gives no value or the search service could not be created.
    return result;
}

} // namespace component
