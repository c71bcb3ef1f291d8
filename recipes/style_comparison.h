// The style comparison shown before a formulated recipe is saved ("Style Comparison"):
// the recipe's original gravity, alcohol, bitterness and color beside the minimum and maximum of
// its style, for the brewer to confirm with OK or to go back with Cancel. Nothing is judged; the
// figures stand side by side.
#pragma once

#include <QLineEdit>

#include "database/formulation_store.h"

class QWidget;

namespace diduv {

// Shows the figures of comparison in the style comparison dialog. True for OK.
bool ShowStyleComparison(QWidget* parent, const StyleComparison& comparison);

// Step one of the formulator's save. A name that is empty once trailing blanks are removed is
// refused with "Field is required" (caption "Data error"), name_field getting the focus with its
// text selected; otherwise the formulation's style is looked up in the style table (empty style
// figures when the table no longer holds it) and the comparison shown. True only when the user
// confirms with OK.
bool ConfirmStyleComparison(QWidget* parent, QLineEdit* name_field, const Formulation& formulation);

}  // namespace diduv
