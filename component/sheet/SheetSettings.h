#pragma once
#include <QString>

namespace component::sheet_settings {

// Where the count sheet keeps the user's choices in the per-user settings
// store: application "qTally", a section for each concern.
inline const QString App = QStringLiteral("qTally");

// The double-count policy and whether imported counts are in base units.
inline const QString GeneralSection = QStringLiteral("General");
inline const QString DoubleCountKey = QStringLiteral("DoubleCountOption");
inline const QString BaseAmountKey = QStringLiteral("IsCountAmountInBaseAmount");
// How far a difference may go before the save's review holds the line back
// for a recount ("5", "10%"; empty: off).
inline const QString ToleranceKey = QStringLiteral("SaveTolerance");
// "1": the sheet, the count list and the export hide the book figures.
inline const QString BlindKey = QStringLiteral("BlindCount");

// The unsaved sheet, in the company's own section (frmCount::storedSheetSection).
inline const QString ListDataKey = QStringLiteral("ListData");
// Beside it, the count moment of a sheet counted for a past day (the date as
// shown and the time-of-day choice's index), so that its rest is posted at
// that moment and not as today's count; both empty for today.
inline const QString CountDateKey = QStringLiteral("CountDate");
inline const QString CountTimeKey = QStringLiteral("CountTimeOfDay");

// The day the hand terminal's counting session began.
inline const QString SessionSection = QStringLiteral("Session");
inline const QString SessionDateKey = QStringLiteral("Date");

// The folder the last count file was read from.
inline const QString ImportFileSection = QStringLiteral("ImportFile");
inline const QString FilePathKey = QStringLiteral("FilePath");

// Whether the terminal's counts ask for their storage.
inline const QString HandTerminalSection = QStringLiteral("HandTerminal");
inline const QString ShowStorageDialogKey = QStringLiteral("ShowStorageDialog");

} // namespace component::sheet_settings
