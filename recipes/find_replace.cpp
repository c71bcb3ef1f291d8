// The recipe editor's search (see find_replace.h).
#include "recipes/find_replace.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "base/msgbox.h"
#include "controls/program_text.h"
#include "shell/seams.h"

namespace diduv {

namespace {

// Asks for a search in a small dialog and runs it forward through a plain-text editor. AskSearch
// fills a SearchRequest, which RunSearch reads without changing, so the same request can be run
// again. A Find moves the editor's selection to the next occurrence; a Replace goes from one
// occurrence to the next inside a single undo step. The search ends at the end of the text and
// does not start over at the top.
constexpr char kFindCaption[] = "Find";
constexpr char kReplaceCaption[] = "Replace";

// With no flag set, Qt searches forward, ignores letter case and also matches inside words.
QTextDocument::FindFlags FlagsOf(const SearchRequest& request) {
  QTextDocument::FindFlags flags;
  if (request.case_sensitive) flags |= QTextDocument::FindCaseSensitively;
  return flags;
}

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

// A lone arg call does not look again at what it puts in, so a search text that itself holds %1 is
// shown as typed.
QString NotFoundText(const QString& find) {
  return QStringLiteral("\"%1\" was not found.").arg(find);
}

bool AskSearch(QWidget* parent, bool replacing, SearchRequest* request) {
  QDialog dialog(parent);
  dialog.setWindowTitle(replacing ? kReplaceCaption : kFindCaption);
  auto* layout = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  layout->addLayout(form);

  auto* find = new QLineEdit(request->find, &dialog);
  find->setObjectName("find");
  find->setToolTip(QStringLiteral("The text to look for"));
  auto* find_label = new QLabel(QStringLiteral("Search for:"), &dialog);
  find_label->setBuddy(find);
  form->addRow(find_label, find);

  // Stays null in the Find dialog, so it may be read only under the same replacing test as here.
  QLineEdit* replace = nullptr;
  if (replacing) {
    replace = new QLineEdit(request->replace, &dialog);
    replace->setObjectName("replace");
    replace->setToolTip(QStringLiteral("The text that takes the place of what is found"));
    auto* replace_label = new QLabel(QStringLiteral("Replace with:"), &dialog);
    replace_label->setBuddy(replace);
    form->addRow(replace_label, replace);
  }

  auto* case_sensitive = new QCheckBox(QStringLiteral("Case Sensitive"), &dialog);
  case_sensitive->setObjectName("caseSensitive");
  case_sensitive->setChecked(request->case_sensitive);
  case_sensitive->setToolTip(QStringLiteral("Find only text with the same capital letters"));
  layout->addWidget(case_sensitive);

  QCheckBox* all = nullptr;
  QCheckBox* prompt = nullptr;
  if (replacing) {
    all = new QCheckBox(QStringLiteral("All Occurrences"), &dialog);
    all->setObjectName("all");
    all->setChecked(request->all);
    all->setToolTip(QStringLiteral("Replace every occurrence after the caret, not just the next"));
    layout->addWidget(all);
    prompt = new QCheckBox(QStringLiteral("Prompt On Replace"), &dialog);
    prompt->setObjectName("prompt");
    prompt->setChecked(request->prompt);
    prompt->setToolTip(QStringLiteral("Ask before each replacement"));
    layout->addWidget(prompt);
  }

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  find->setFocus();
  find->selectAll();

  // On Cancel, or with an empty search text, *request is left untouched and the previous search
  // remains usable.
  if (RunModal(dialog) != QDialog::Accepted || find->text().isEmpty()) return false;
  request->find = find->text();
  request->case_sensitive = case_sensitive->isChecked();
  request->replacing = replacing;
  // A Find leaves replace, all and prompt as they were, so the next Replace dialog can offer them
  // again.
  if (replacing) {
    request->replace = replace->text();
    request->all = all->isChecked();
    request->prompt = prompt->isChecked();
  }
  return true;
}

int RunSearch(QPlainTextEdit& editor, const SearchRequest& request) {
  QTextDocument* document = editor.document();
  const QTextDocument::FindFlags flags = FlagsOf(request);
  const char* caption = request.replacing ? kReplaceCaption : kFindCaption;
  // A Find starts after the current selection, so that Find Next moves on.
  QTextCursor from = editor.textCursor();
  // Setting the position also drops the selection: with positions 4 to 7 selected, the search
  // begins at 7.
  from.setPosition(from.selectionEnd());
  QTextCursor found = document->find(request.find, from, flags);
  if (found.isNull()) {
    MsgBox(Utf8(NotFoundText(request.find)), caption, {MsgButtons::kOk, MsgIcon::kInformation});
    return 0;
  }
  if (!request.replacing) {
    editor.setTextCursor(found);
    return 1;
  }
  int count = 0;
  QTextCursor edit(document);
  // Joins the replacements into one undo step. The breaks below leave only the loop, so
  // endEditBlock is still reached and the pair stays balanced.
  edit.beginEditBlock();
  while (!found.isNull()) {
    // Counted before the question, so an occurrence answered with No or Cancel is part of the
    // result too.
    ++count;
    editor.setTextCursor(found);
    bool replace = true;
    if (request.prompt) {
      editor.ensureCursorVisible();
      const MsgAnswer answer = MsgBox("Replace this occurrence?", caption,
                                      {MsgButtons::kYesNoCancel, MsgIcon::kQuestion});
      if (answer == MsgAnswer::kCancel) break;
      replace = answer == MsgAnswer::kYes;
    }
    if (replace) found.insertText(request.replace);
    if (!request.all) break;
    QTextCursor next = found;
    // After insertText the cursor stands behind the new text; after a No it still selects the
    // occurrence. The selection end suits both: replacing "a" at position 5 with "aa" goes on at
    // 7, so inserted text is not searched again.
    next.setPosition(found.selectionEnd());
    found = document->find(request.find, next, flags);
  }
  edit.endEditBlock();
  return count;
}

}  // namespace diduv
