// The BeerXML commands (see beerxml_commands.h).
#include "recipes/beerxml_commands.h"

#include <QApplication>
#include <QFileInfo>

#include "base/msgbox.h"
#include "controls/program_text.h"
#include "interchange/beerxml_import.h"
#include "shell/seams.h"
#include "shell/services.h"
#include "shell/wait_cursor.h"

namespace diduv {

namespace {

const QString kFilter = QStringLiteral("BeerXML files (*.xml *.XML);;All files (*)");

// The file's name for a message, in the tables' code page as the rest of the message.
std::string NameOf(const QString& path) { return QStringToCp437(QFileInfo(path).fileName()); }

}  // namespace

void ImportBeerXmlRecipes(ShellServices& shell) {
  FileRequest request;
  request.parent = shell.MainWidget();
  request.caption = QStringLiteral("Import BeerXML file");
  request.filter = kFilter;
  const QString chosen = ChooseFile(request);
  if (chosen.isEmpty()) return;
  BeerXmlImportReport report;
  {
    WaitCursor wait;
    report = ImportBeerXmlFile(chosen.toStdString());
  }
  std::string text = report.ok ? "" : NameOf(chosen) + ":\n";
  // A box shows the first names; the command line lists them all.
  constexpr size_t kNamesShown = 20;
  for (const std::string& line : ImportSummary(report, kNamesShown)) text += line + "\n";
  // As every import tells it: an import that stopped half-way (a full disk) keeps its title, since
  // what it stored is in the tables and the box names it, with the exclamation mark of a failure.
  const bool whole = report.ok && report.failure.empty();
  MsgBox(text, report.ok ? "BeerXML Import" : "File error",
         {MsgButtons::kOk, whole ? MsgIcon::kInformation : MsgIcon::kExclamation});
}

void ExportRecipesToBeerXml(ShellServices& shell) {
  FileRequest request;
  request.parent = shell.MainWidget();
  request.caption = QStringLiteral("Export to BeerXML file");
  request.filter = kFilter;
  request.file = QStringLiteral("RECIPES.xml");
  request.save = true;
  QString chosen = ChooseFile(request);
  if (chosen.isEmpty()) return;
  if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".xml");
  BeerXmlExportReport report;
  {
    WaitCursor wait;
    report = ExportBeerXml(chosen.toStdString());
  }
  if (!report.ok) {
    MsgBox(NameOf(chosen) + ": " + report.message, "File error",
           {MsgButtons::kOk, MsgIcon::kExclamation});
    return;
  }
  MsgBox("Exported " + std::to_string(report.count) + (report.count == 1 ? " recipe" : " recipes") +
             " to " + NameOf(chosen) + ".",
         "BeerXML Export", {MsgButtons::kOk, MsgIcon::kInformation});
}

}  // namespace diduv
