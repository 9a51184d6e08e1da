#include "component/import/HandTerminalImport.h"

#include "component/common/SubMini.h"
#include "component/common/TypedCount.h"
#include "component/common/Ui.h"
#include "component/import/frmSelectStorage.h"
#include "component/import/trec.h"
#include "component/sheet/SheetContext.h"
#include "component/sheet/SheetSettings.h"
#include "host/core/Error.h"
#include "host/db/SqlQuote.h"
#include "host/session/Session.h"
#include "host/settings/SettingsStore.h"
#include "host/stock/qf_lagerAdm.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace component {

namespace {

using sheet_settings::App;
using sheet_settings::HandTerminalSection;
using sheet_settings::ShowStorageDialogKey;
const QString ArticleID = QStringLiteral("ArticleID");
const QString Amount = QStringLiteral("Amount");
const QString StorageID = QStringLiteral("StorageID");
const QString Location = QStringLiteral("Location");

// Counts of one item at one place: the first row holding it and the later ones.
struct DuplicateRows {
    int first;
    std::vector<int> later;
};

// The place of a received row: its location and its storage, the chosen
// storage in place of the row's own.
QString placeOf(const TextTable& received, int row, qint32 chosenStorage)
{
    const QString storage = chosenStorage > 0 ? QString::number(chosenStorage)
                                              : GetRecordValue(StorageID, row, received).trimmed();
    return GetRecordValue(Location, row, received).trimmed() + QChar(4) + storage;
}

// Each row compared with the next later row of the same item only, so a
// count at A, then B, then A again is no duplicate. A row without an item or
// whose amount is no number takes no part: it is refused on its own rather
// than merged as 0 or standing for the counts before it.
std::vector<DuplicateRows> findDuplicates(const TextTable& received, qint32 chosenStorage)
{
    const int rows = received.RowCount();
    // The rows of each item, in order, to find the next one without a search.
    QHash<QString, std::vector<int>> rowsOfItem;
    for (int r = 2; r <= rows; ++r) {
        const QString item = GetRecordValue(ArticleID, r, received).trimmed();
        if (!item.isEmpty() && ReadTypedCount(GetRecordValue(Amount, r, received)))
            rowsOfItem[item].push_back(r);
    }

    std::vector<DuplicateRows> duplicates;
    QHash<QString, size_t> byKey;
    for (int i = 2; i < rows; ++i) {
        const QString item = GetRecordValue(ArticleID, i, received).trimmed();
        const auto found = rowsOfItem.constFind(item);
        if (found == rowsOfItem.constEnd() || !std::binary_search(found->begin(), found->end(), i))
            continue;
        const auto next = std::upper_bound(found->begin(), found->end(), i);
        if (next == found->end())
            continue;
        const QString place = placeOf(received, i, chosenStorage);
        if (placeOf(received, *next, chosenStorage) != place)
            continue;
        const QString key = item + QChar(4) + place;
        auto entry = byKey.constFind(key);
        if (entry == byKey.constEnd()) {
            entry = byKey.insert(key, duplicates.size());
            duplicates.push_back({i, {}});
        }
        duplicates[*entry].later.push_back(*next);
    }
    return duplicates;
}

// The received table without the rows removed.
void removeRows(TextTable& received, std::vector<int> removed)
{
    std::sort(removed.begin(), removed.end());
    QStringList kept;
    kept.reserve(received.RowCount());
    for (int r = 1, next = 0; r <= received.RowCount(); ++r) {
        if (next < int(removed.size()) && removed[size_t(next)] == r) {
            ++next;
            continue;
        }
        kept << received.RowText(r);
    }
    received.SetText(kept.join(QChar(received.RowSeparator())));
}

} // namespace

qint32 UserDefaultStorage(SheetContext& sheet, qint32 userId)
{
    try {
        if (userId == 0)
            userId = ToLong(sheet.us()->getprop(QStringLiteral("user_id"), 0));
        return ToLong(sheet.us()->db().getsql(QStringLiteral("Select storeid as it from c..StoreToUser where UserID=")
                                            + host::db::numberLiteral(qint64(userId)),
                                        QStringLiteral("it"), 0));
    } catch (const std::exception& e) {
        sheet.p_LogError(QStringLiteral("GetUserDefaultStorage"), e);
        return 0;
    }
}

qint32 ChooseTerminalStorage(SheetContext& sheet)
{
    const qint32 defaultId = UserDefaultStorage(sheet, 0);
    host::settings::SettingsStore store;
    if (ToLong(store.read(App, HandTerminalSection, ShowStorageDialogKey, QStringLiteral("-1"))) != -1
        && defaultId > 0)
        return defaultId;

    host::text::Array2D storages = sheet.storageAdmin().getlist();
    if (!storages.isEmpty())
        storages.removeFirst(); // the field names
    if (storages.isEmpty())
        return 0;
    TextTable list;
    for (int r = 0; r < storages.size(); ++r)
        for (int c = 0; c < storages[r].size(); ++c)
            list.SetTextArray(c + 1, r + 1, storages[r][c]);

    frmSelectStorage dialog(sheet.ui());
    dialog.setFrmLay(sheet.messages());
    dialog.setDefaultID(defaultId);
    dialog.setStorageList(list);
    sheet.ui().showModal(dialog, &sheet.form());
    qint32 result = defaultId;
    if (!dialog.m_Cancel()) {
        result = dialog.m_DefaultID();
        if (dialog.m_chkDontShow())
            store.write(App, HandTerminalSection, ShowStorageDialogKey, QStringLiteral("0"));
    }
    sheet.ui().processEvents();
    return result;
}

bool CheckDuplicateCounts(SheetContext& sheet, TextTable& received, qint32 chosenStorage,
                          const std::function<MsgAnswer(SheetContext&)>& ask)
{
    try {
        const std::vector<DuplicateRows> duplicates = findDuplicates(received, chosenStorage);
        if (duplicates.empty())
            return true;
        const MsgAnswer answer = ask(sheet);
        if (answer == MsgAnswer::Cancel)
            return false;
        std::vector<int> removed;
        for (const DuplicateRows& d : duplicates) {
            if (answer == MsgAnswer::Yes) {
                host::Amount sum = *ReadTypedCount(GetRecordValue(Amount, d.first, received));
                for (auto later = d.later.rbegin(); later != d.later.rend(); ++later) {
                    sum += *ReadTypedCount(GetRecordValue(Amount, *later, received));
                    removed.push_back(*later);
                }
                SetRecordValue(Amount, d.first, received, sum.toString());
            } else {
                // The last count stands.
                removed.push_back(d.first);
                removed.insert(removed.end(), d.later.begin(), d.later.end() - 1);
            }
        }
        removeRows(received, removed);
        return true;
    } catch (const std::exception& e) {
        sheet.p_ShowError(QStringLiteral("p_CheckDuplicates"), host::describe(e), false);
        return false;
    }
}

} // namespace component
