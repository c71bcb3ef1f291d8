// What a screen reader speaks for the controls of a window. Qt names a line edit after the label
// whose buddy it is, but not a list, a tree or a text editor, and on this desktop it speaks a
// closed list (a combo box that is not editable) by its current entry, taking its name from the
// label it is the buddy of. Every dialog run through the modal seam and every dialog window has
// its labelled controls named by their labels; a control without a label is named here.
#pragma once

class QString;
class QWidget;

namespace diduv {

// text without the "&" that marks its mnemonic ("&&" is a literal "&"): how a menu item, a
// label or a button reads.
QString WithoutMnemonic(const QString& text);

// Names each control below root that a label names (its buddy) after the label's text, without
// its mnemonic "&" and a trailing colon. A control with a name of its own keeps it.
void NameControlsByTheirLabels(QWidget* root);

// What a screen reader speaks for a list line whose columns are separated by TABs: the columns
// without the blanks around them, separated by commas ("Cascade, 5.5").
QString SpokenLine(const QString& line);

// Gives control the accessible name name. A closed list without a label of its own also gets a
// label of that text, not shown, whose buddy it is, so that the screen reader names it too.
void NameControl(QWidget* control, const QString& name);

}  // namespace diduv
