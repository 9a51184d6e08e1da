#include "app/Commands.h"
#include "app/ConsoleSheet.h"

#include "component/common/DateFormat.h"
#include "component/common/SubMini.h"
#include "component/save/CountSave.h"
#include "component/sheet/frmCount.h"
#include "host/session/Session.h"

#include <QTextStream>
#include <optional>

namespace {

using component::ZeroCountChoice;

const QString Usage = QStringLiteral(
    "zerocount [--db TARGET] [--user LOGIN] --from DATE --to DATE [--end-of-day] --storages ID,ID"
    " [--locations ID,ID] [--exclude-zero] [--save]");

struct ZeroCountOptions {
    QString company;
    QString user;
    ZeroCountChoice choice;
    bool save = false;
};

// "1,2,3" as ids; nothing when any part is not a whole number.
std::optional<QList<qint32>> idList(const QString& text)
{
    QList<qint32> ids;
    if (text.trimmed().isEmpty())
        return ids;
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const qint32 id = part.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        ids << id;
    }
    return ids;
}

// The command line, or the reason it is refused.
std::optional<ZeroCountOptions> parseOptions(const QStringList& args, QString& refusal)
{
    ZeroCountOptions options;
    options.company = app::companyTarget(args);
    options.user = app::optionValue(args, QStringLiteral("--user"));
    options.choice.fromDate = app::optionValue(args, QStringLiteral("--from"));
    options.choice.countDate = app::optionValue(args, QStringLiteral("--to"));
    options.choice.endOfDay = app::hasFlag(args, QStringLiteral("--end-of-day"));
    options.choice.excludeZero = app::hasFlag(args, QStringLiteral("--exclude-zero"));
    options.save = app::hasFlag(args, QStringLiteral("--save"));
    const auto storages = idList(app::optionValue(args, QStringLiteral("--storages")));
    const auto locations = idList(app::optionValue(args, QStringLiteral("--locations")));
    if (options.choice.fromDate.isEmpty() || options.choice.countDate.isEmpty())
        refusal = QStringLiteral("--from og --to må angis");
    else if (!storages || storages->isEmpty())
        refusal = QStringLiteral("--storages må være lager-id-er skilt med komma");
    else if (!locations)
        refusal = QStringLiteral("--locations må være lokasjons-id-er skilt med komma");
    if (!refusal.isEmpty())
        return std::nullopt;
    options.choice.storages = *storages;
    options.choice.locations = *locations;
    return options;
}

bool hasMessage(const app::ConsoleUi& ui, const QString& text)
{
    for (const QString& message : ui.messages())
        if (message.contains(text))
            return true;
    return false;
}

// The zero count onto the user's stored sheet, saved when asked. A count
// for a past date must be saved at once: the stored sheet keeps its lines,
// not its count moment.
int runZeroCount(const ZeroCountOptions& options)
{
    QTextStream out(stdout);
    app::ConsoleSheet console(options.company, options.user);
    host::Session& us = console.us();
    component::frmCount& sheet = console.sheet();
    for (const QString& date : {options.choice.fromDate, options.choice.countDate}) {
        if (component::FormatDateText(date, 0, 0, QVariant(), &us).isNull()) {
            out << "Ugyldig dato: " << date << Qt::endl;
            return 2;
        }
    }
    const QVariant countDate = component::FormatDateText(options.choice.countDate, 0, 0, QVariant(), &us);
    const bool historic = countDate.toString() != component::FormatDateText(us.clock().today(), 0, 0, QVariant(), &us).toString();
    if (historic && !options.save) {
        out << "En nulltelling for en annen dag enn i dag må lagres med --save" << Qt::endl;
        return 2;
    }
    if (!sheet.lines().isEmpty()) {
        out << "Tellearket har allerede " << sheet.lines().RowCount() << " linjer; lagre eller rens det først"
            << Qt::endl;
        return 1;
    }

    sheet.askZeroCount = [&options](component::frmCount&) { return std::optional(options.choice); };
    sheet.p_nulltelling();
    if (hasMessage(console.ui(), QStringLiteral("Errstep: ")))
        return 1;
    const qint32 lines = sheet.lines().RowCount();
    const qint32 total = lines < component::ZeroCountStatement::RowLimit
        ? lines
        : component::ToLong(us.db().getsql(sheet.p_ZeroCountStatement(options.choice).count, QStringLiteral("it"), 0));
    out << "Nulltelling: " << lines << " linjer hentet av " << total << Qt::endl;

    if (!options.save) {
        sheet.p_StoreSheet();
        return 0;
    }
    if (lines == 0)
        return 0;
    sheet.Save();
    if (!sheet.lastError().isEmpty())
        return 1;
    return hasMessage(console.ui(), component::CountSave::SkippedZeroCounts) ? 1 : 0;
}

int zeroCountCommand(const QStringList& args)
{
    QString refusal;
    const std::optional<ZeroCountOptions> options = parseOptions(args, refusal);
    if (!options) {
        QTextStream(stderr) << refusal << "\nBruk: storagecount " << Usage << "\n";
        return 2;
    }
    return runZeroCount(*options);
}

app::CommandRegistrar zeroCountRegistrar(QStringLiteral("zerocount"), Usage, zeroCountCommand);

} // namespace
