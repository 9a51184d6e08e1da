#include "app/CompanyLookups.h"
#include "app/ConsoleSheet.h"
#include "app/SheetCommand.h"

#include "component/common/Grid.h"
#include "component/common/SubMini.h"
#include "component/doublecount/DoubleCount.h"
#include "component/import/FileReader.h"
#include "component/import/frmRead.h"
#include "component/import/ImportLog.h"
#include "component/sheet/frmCount.h"

#include <limits>
#include <optional>

namespace {

using component::frmRead;
using app::BadUsage;
using app::NotTaken;
using app::flagOption;
using app::valuedOption;

constexpr qint64 MaxColumn = std::numeric_limits<qint32>::max();

// What the import without a window is given.
struct ImportOptions {
    QString company;
    QString user;
    QString file;
    qint64 startRow = 1;
    qint64 itemCol = 0;
    qint64 countCol = 0;
    qint64 locationCol = 0;
    std::optional<qint64> storageCol;
    std::optional<qint64> storage;
    QString date;
    bool endOfDay = false;
    QString warningDays;
    QString doubleCount;
    bool baseUnits = false;
    bool save = false;
};

ImportOptions importOptions(const app::Arguments& args)
{
    ImportOptions o;
    o.company = args.company();
    o.user = args.user();
    o.file = args.positional(0);
    o.startRow = args.number(QStringLiteral("start-row"), 1, MaxColumn, 1);
    o.itemCol = args.number(QStringLiteral("item-col"), 1, MaxColumn);
    o.countCol = args.number(QStringLiteral("count-col"), 1, MaxColumn);
    o.locationCol = args.number(QStringLiteral("location-col"), 1, MaxColumn);
    if (args.isSet(QStringLiteral("storage-col")) && args.isSet(QStringLiteral("storage")))
        throw app::UsageError(QStringLiteral("--storage-col og --storage kan ikke gis sammen"));
    if (args.isSet(QStringLiteral("storage-col")))
        o.storageCol = args.number(QStringLiteral("storage-col"), 1, MaxColumn);
    if (args.isSet(QStringLiteral("storage")))
        o.storage = args.number(QStringLiteral("storage"), 0, MaxColumn);
    o.date = args.value(QStringLiteral("date"));
    o.endOfDay = args.isSet(QStringLiteral("end-of-day"));
    if (o.endOfDay && o.date.isEmpty())
        throw app::UsageError(QStringLiteral("--end-of-day krever --date"));
    if (args.isSet(QStringLiteral("warning-days")))
        o.warningDays = QString::number(args.number(QStringLiteral("warning-days"), 0, component::frmCount::MaxWarningDays));
    o.doubleCount = app::doubleCountChoice(args);
    o.baseUnits = args.isSet(QStringLiteral("base-units"));
    o.save = args.isSet(QStringLiteral("save"));
    return o;
}

// A value typed into the read-parameters dialog as the user would.
bool typeSetting(component::Grid& grid, int col, int row, const QString& text)
{
    return grid.userStartEdit(col, row) && grid.userCommitEdit(col, row, text);
}

// The read settings given to the reader through the read-parameters dialog,
// so that they pass the same checks as the user's; false when it refused them.
bool applyReadSettings(app::ConsoleSheet& console, component::FileReader& reader, const ImportOptions& o)
{
    frmRead settings(console.ui());
    settings.setUs(&console.us());
    settings.setReader(&reader);
    settings.setLay(console.sheet().messages());
    component::Grid& grid = settings.list();
    bool typed = typeSetting(grid, frmRead::colValue, frmRead::rowStart, QString::number(o.startRow))
                 && typeSetting(grid, frmRead::colValue, frmRead::rowItem, QString::number(o.itemCol))
                 && typeSetting(grid, frmRead::colValue, frmRead::rowLocation, QString::number(o.locationCol))
                 && typeSetting(grid, frmRead::colValue, frmRead::rowCounted, QString::number(o.countCol));
    if (o.storage) {
        typed = typed && typeSetting(grid, frmRead::colValue, frmRead::rowStorage, QString())
                && typeSetting(grid, frmRead::colConstant, frmRead::rowStorage, QString::number(*o.storage));
    } else {
        // Without a storage column a location is looked up in every storage.
        typed = typed && typeSetting(grid, frmRead::colValue, frmRead::rowStorage, QString::number(o.storageCol.value_or(0)));
    }
    if (!typed)
        return false;
    settings.cmdOK_Click();
    return !settings.DialogCancelled();
}

// Whether the column holds a value on any data row: a column past the
// file's last one, or an empty one, is a mistake in the options.
bool hasValues(component::FileReader& reader, component::ColType kind)
{
    const qint32 rows = reader.Rowcount();
    for (qint32 row = 1; row <= rows; ++row)
        if (!reader.GetColValueType(kind, row).trimmed().isEmpty())
            return true;
    return false;
}

// The file's rows and the columns of the item, the count and the storage
// against the options. A location column may be empty: the file then has no
// locations, and each line takes the undefined one.
void requireDataInColumns(component::FileReader& reader, const ImportOptions& o)
{
    if (reader.Rowcount() < 1)
        throw app::InputError(QStringLiteral("--start-row %1 er etter filens siste rad (filen %2 har %3 rader)")
                                  .arg(o.startRow)
                                  .arg(o.file)
                                  .arg(reader.Rowcount() + o.startRow - 1));
    const auto requireColumn = [&](component::ColType kind, const char* option, qint64 col) {
        if (!hasValues(reader, kind))
            throw app::InputError(QStringLiteral("Kolonne %1 (--%2) er tom i alle datarader i filen %3")
                                      .arg(col)
                                      .arg(QString::fromLatin1(option), o.file));
    };
    requireColumn(component::ColType::ITEMID, "item-col", o.itemCol);
    requireColumn(component::ColType::counted, "count-col", o.countCol);
    if (o.storageCol)
        requireColumn(component::ColType::Storage, "storage-col", *o.storageCol);
}

// The count file onto the user's stored sheet, as the read command of the
// window imports it; the lines stay stored for the window, or are saved.
// Everything the options name is checked before the sheet is touched.
int runImport(const ImportOptions& o)
{
    app::ConsoleSheet console(o.company, o.user);
    component::frmCount& sheet = console.sheet();

    if (!o.date.isEmpty())
        console.setCountDate(o.date, o.endOfDay);

    component::FileReader reader;
    reader.setUs(&console.us());
    if (!reader.ReadFile(o.file))
        throw app::InputError(reader.GetError()); // names the file and what is wrong with it
    if (o.storage)
        app::requireStorage(console.us(), qint32(*o.storage), false);
    if (!applyReadSettings(console, reader, o))
        return BadUsage; // the dialog's message says why
    requireDataInColumns(reader, o);

    if (!o.warningDays.isEmpty())
        sheet.txtdager.setText(o.warningDays);
    if (!o.doubleCount.isEmpty())
        sheet.p_SetDoubleCountHandling(o.doubleCount);
    if (o.baseUnits)
        sheet.p_SetIsImportCountInBaseAmount(true);
    // Nobody is there to answer the double-count dialog.
    if (component::ToAmount(sheet.txtdager.Text()) > host::Amount() && !sheet.doubleCount().IsInSilentMode())
        throw app::UsageError(QStringLiteral("En dobbelttelling ville spørre brukeren; oppgi --double-count merge, new "
                                             "eller old (eller --warning-days 0)"));

    app::printCountMoment(sheet);
    const component::ImportOutcome outcome = sheet.p_ImportCountFile(reader);
    if (outcome.failed)
        return NotTaken; // the sheet said why
    sheet.setDirty(true);
    return app::storeOrSave(sheet, o.save, app::printImportOutcome(outcome));
}

int runImportCommand(const app::Arguments& args) { return runImport(importOptions(args)); }

const app::CommandRegistrar importCommand({
    QStringLiteral("import"),
    QStringLiteral("Leser en tellefil (.csv, .txt, .xlsx, .ods, .xls) inn i brukerens lagrede telleark"),
    {app::dbOption(), app::userOption(), valuedOption("item-col", "kolonnen med varenummer eller EAN", "N"),
     valuedOption("count-col", "kolonnen med antall", "N"), valuedOption("location-col", "kolonnen med lokasjon (navn)", "N"),
     valuedOption("storage-col", "kolonnen med lager (id eller navn); uten lager slås lokasjonen opp på alle lagre", "N"),
     valuedOption("storage", "ett lager (id) for hele filen", "ID"), valuedOption("start-row", "første rad med data (1)", "N"),
     app::dateOption(), app::endOfDayOption(),
     valuedOption("warning-days", "varsle dobbelttelling for varer telt siste N dager (0: ingen kontroll)", "N"),
     app::doubleCountOption(), flagOption("base-units", "antallene i filen er i varens grunnenhet"), app::saveOption()},
    {QStringLiteral("item-col"), QStringLiteral("count-col"), QStringLiteral("location-col")},
    {{QStringLiteral("FIL"), QStringLiteral("tellefilen")}},
    runImportCommand,
});

} // namespace
