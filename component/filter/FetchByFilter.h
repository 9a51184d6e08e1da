#pragma once
#include "component/filter/FilterChoice.h"

namespace component {

class SheetContext;

// The filter command: the stock positions of a selection replace the
// sheet's lines, filled out with their book stock when the user asked.
class FetchByFilter {
public:
    explicit FetchByFilter(SheetContext& sheet) : m_sheet(sheet) {}

    // Unsaved changes settled first, then the user's selection (askUser:
    // the filter dialog), the fetch and its fill out.
    FilterOutcome command(const FilterDialog& askUser);
    // Replaces the lines by the stock positions of a selection; above
    // SheetLines::MaxLines positions it shows "overflow", keeps the lines
    // and returns false.
    bool fetch(qint32 storageId, const QString& fromLocation, const QString& toLocation, const QString& groupList,
               qint16 showOption, bool oldArticles);
    // The uncounted lines counted with their book stock, when filling out was asked for.
    void fillOutCounts();

private:
    SheetContext& m_sheet;
};

} // namespace component
