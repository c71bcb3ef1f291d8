// Print Beer Labels: the labels dialog with the label text (four centred lines made from the log
// entry) and the number of labels proposed for the batch, then the label sheet printed with the log
// window's status window showing.
#pragma once

#include <cstdint>

class QWidget;

namespace diduv {

class ShellServices;
class StatusDialog;

// Shows the labels dialog for entry id_log of recipe id_rcp and prints the labels on OK. A label
// text of more than four lines is told about ("Only the first four lines fit a label") and its
// first four lines printed. status may be null (the printing is then not shown).
void PrintBeerLabels(ShellServices& shell, QWidget* parent, int32_t id_log, int32_t id_rcp,
                     StatusDialog* status);

}  // namespace diduv
