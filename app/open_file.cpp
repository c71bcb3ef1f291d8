// A recipe file opened at the start (see open_file.h).
#include "app/open_file.h"

#include <QFile>

#include "interchange/exchange_file.h"
#include "shell/command_ids.h"
#include "shell/seams.h"
#include "shell/services.h"

namespace diduv {

int OpenFileInWindows(ShellServices& shell, const QString& path) {
  const int command =
      ExchangeKindOfFile(QFile::encodeName(path).toStdString()) == ExchangeFileKind::kBeerXml
          ? kCmImportBeerXml
          : kCmImportZxf;
  // The import asks for its file once: the file handed to the program is the answer (a further
  // question, which the imports never ask, would be cancelled).
  bool answered = false;
  const FileChooser before = SetFileChooser([&answered, &path](const FileRequest&) {
    if (answered) return QString();
    answered = true;
    return path;
  });
  shell.RunCommand(command);
  SetFileChooser(before);
  return command;
}

}  // namespace diduv
