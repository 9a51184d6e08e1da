#include "app/Commands.h"
#include "app/ConsoleSheet.h"

#include "component/common/DateFormat.h"
#include "component/filter/FilterChoice.h"
#include "component/filter/FilterGroups.h"
#include "component/sheet/frmCount.h"
#include "host/session/Session.h"
#include "host/stock/qf_vareGrp.h"

#include <QTextStream>
#include <optional>

namespace {

using component::FilterChoice;
using component::FilterOutcome;

constexpr int AllTaken = 0;
constexpr int NotTaken = 1;
constexpr int BadUsage = 2;

const QString Usage = QStringLiteral(
    "fetch [--db TARGET] [--user LOGIN] --storage ID [--from-location NAME --to-location NAME]"
    " [--group CODE [--subgroups]] [--show N] [--old-items] [--fill-out] [--date DATE [--end-of-day]] [--save]");

// What the fetch without a window is given.
struct FetchOptions {
    QString company;
    QString user;
    FilterChoice choice;   // Group holds the bare code until the groups are read
    bool subgroups = false;
    QString date;
    bool endOfDay = false;
    bool save = false;
};

// The options, or a one-line reason why they are refused.
std::optional<FetchOptions> parseFetchOptions(const QStringList& args, QString& refusal)
{
    const QStringList valued = {"--db", "--user", "--storage", "--from-location", "--to-location",
                                "--group", "--show", "--date"};
    const QStringList flags = {"--subgroups", "--old-items", "--fill-out", "--end-of-day", "--save"};
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (valued.contains(args.at(i))) {
            if (++i >= args.size()) {
                refusal = QStringLiteral("%1 mangler verdi").arg(args.at(i - 1));
                return std::nullopt;
            }
        } else if (!flags.contains(args.at(i))) {
            refusal = QStringLiteral("Ukjent valg: %1").arg(args.at(i));
            return std::nullopt;
        }
    }

    FetchOptions o;
    o.company = app::companyTarget(args);
    o.user = app::optionValue(args, QStringLiteral("--user"));
    bool ok = false;
    o.choice.Storage = app::optionValue(args, QStringLiteral("--storage")).toInt(&ok);
    if (!ok) {
        refusal = QStringLiteral("--storage må være et lager-id");
        return std::nullopt;
    }
    o.choice.FromLocationStr = app::optionValue(args, QStringLiteral("--from-location"));
    o.choice.ToLocationStr = app::optionValue(args, QStringLiteral("--to-location"));
    if (o.choice.FromLocationStr.isEmpty() != o.choice.ToLocationStr.isEmpty()) {
        refusal = QStringLiteral("--from-location og --to-location gis sammen");
        return std::nullopt;
    }
    o.choice.Group = app::optionValue(args, QStringLiteral("--group")).trimmed();
    o.subgroups = app::hasFlag(args, QStringLiteral("--subgroups"));
    if (o.subgroups && o.choice.Group.isEmpty()) {
        refusal = QStringLiteral("--subgroups krever --group");
        return std::nullopt;
    }
    o.choice.ToShow = app::optionValue(args, QStringLiteral("--show"), QStringLiteral("0")).toShort(&ok);
    if (!ok) {
        refusal = QStringLiteral("--show må være et heltall");
        return std::nullopt;
    }
    o.choice.Old_Articles = app::hasFlag(args, QStringLiteral("--old-items"));
    o.choice.FyllutAntall = app::hasFlag(args, QStringLiteral("--fill-out"));
    o.date = app::optionValue(args, QStringLiteral("--date"));
    o.endOfDay = app::hasFlag(args, QStringLiteral("--end-of-day"));
    if (o.endOfDay && o.date.isEmpty()) {
        refusal = QStringLiteral("--end-of-day krever --date");
        return std::nullopt;
    }
    o.save = app::hasFlag(args, QStringLiteral("--save"));
    return o;
}

// The count date as the user would type it; false when it is no date.
bool setCountDate(component::frmCount& sheet, const QString& date, bool endOfDay)
{
    host::Session& us = *sheet.us();
    if (!component::readDate(date, component::dateOrderOf(us.Textdateformat()), us.clock().today().year()))
        return false;
    sheet.cmbTid.setListIndex(endOfDay ? 1 : 0);
    sheet.txtDate.setText(date);
    sheet.txtDate_LostFocus();
    return true;
}

// The fetch by filter onto the user's stored sheet, as the filter command
// of the window does it; the lines stay stored for the window, or are saved.
int runFetch(const FetchOptions& o)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    app::ConsoleSheet console(o.company, o.user);
    component::frmCount& sheet = console.sheet();
    if (sheet.isDirty()) {
        err << "Tellearket har linjer som ikke er lagret; lagre dem først (storagecount savesheet)\n";
        return NotTaken;
    }
    if (!o.date.isEmpty() && !setCountDate(sheet, o.date, o.endOfDay)) {
        err << "Ugyldig dato: " << o.date << "\n";
        return BadUsage;
    }

    FilterChoice choice = o.choice;
    if (!choice.Group.isEmpty()) {
        auto groups = console.us().create<host::qf_vareGrpLib::qf_vareGrp>(QStringLiteral("qf_vareGrpLib.qf_vareGrp"));
        choice.Group = component::FilterGroupList(*groups, o.choice.Group, o.subgroups);
    }
    const FilterOutcome outcome =
        sheet.p_FilterCommand([&](component::frmCount&) { return std::optional<FilterChoice>(choice); });
    if (outcome != FilterOutcome::Fetched)
        return NotTaken; // the sheet said why

    const int lines = sheet.lines().RowCount();
    out << "Hentet: " << lines << " linjer" << Qt::endl;
    if (!o.save || lines == 0) {
        sheet.p_StoreSheet();
        return AllTaken;
    }
    sheet.Save();
    // Lines the save did not take stay stored for the window or savesheet.
    if (sheet.lines().RowCount() > 0)
        sheet.p_StoreSheet();
    return sheet.lastError().isEmpty() ? AllTaken : NotTaken;
}

int runFetchCommand(const QStringList& args)
{
    QString refusal;
    const std::optional<FetchOptions> options = parseFetchOptions(args, refusal);
    if (!options) {
        QTextStream(stderr) << refusal << "\nBruk: storagecount " << Usage << "\n";
        return BadUsage;
    }
    return runFetch(*options);
}

app::CommandRegistrar fetchCommand(QStringLiteral("fetch"), Usage, runFetchCommand);

} // namespace
