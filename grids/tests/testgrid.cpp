// The test grid's class entry: what a form stores of it.
#include "testgrid.h"

namespace gridstest {

QX_BEGIN_CLASS(TTextGrid, "GridsTest")
PublishControl(b, pubAlign | pubColor | pubFont | pubTabs | pubClick | pubKeys | pubMouse,
               TPublishDefaults{clWindow, false, true});
b.Property("ColCount", &TTextGrid::GetColCount, &TTextGrid::PutColCount).Default(5);
b.Property("RowCount", &TTextGrid::GetRowCount, &TTextGrid::PutRowCount).Default(5);
b.Property("FixedCols", &TTextGrid::FixedCols, &TTextGrid::SetFixedCols).Default(1);
b.Property("Options", &TTextGrid::Options, &TTextGrid::SetOptions).Default(DefaultGridOptions());
b.Property("ScrollBars", &TTextGrid::ScrollBars, &TTextGrid::SetScrollBars).Default(ssBoth);
QX_END_CLASS(TTextGrid)

} // namespace gridstest
