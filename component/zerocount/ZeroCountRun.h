#pragma once
#include "component/zerocount/ZeroCount.h"

namespace component {

class SheetContext;

// The zero count: the chosen positions not counted in the period replace
// the sheet's lines, each with the count 0, at the chosen count moment.
class ZeroCountRun {
public:
    explicit ZeroCountRun(SheetContext& sheet) : m_sheet(sheet) {}

    // The command (askUser: the zero-count dialog).
    void run(const ZeroCountDialog& askUser);
    // The statements of a zero count in the sheet's columns; refuses a sheet
    // without columns, a choice without storages and a date that is none.
    ZeroCountStatement statement(const ZeroCountChoice& choice);
    ZeroCountData data(const ZeroCountChoice& choice);

private:
    SheetContext& m_sheet;
};

} // namespace component
