// The program body of `diduv`: reads the command line, then runs the application.
#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>

// Lets QCommandLineParser handle the arguments first: process ends the program itself on --help,
// --version or an unknown option, so the 800 by 600 window appears only for a command line it
// accepts.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("DiduV");
  QApplication::setApplicationVersion("3.1");

  QCommandLineParser parser;
  parser.setApplicationDescription("DiduV - Brewer's database");
  parser.addHelpOption();
  parser.addVersionOption();
  QCommandLineOption data_dir({"d", "data-dir"}, "Keep the tables in DIR.", "DIR");
  parser.addOption(data_dir);
  parser.process(app);

  QMainWindow window;
  window.setWindowTitle("DiduV - Brewer's database");
  window.resize(800, 600);
  window.show();
  return app.exec();
}
