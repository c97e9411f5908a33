// ZRK's desktop program: the main window over the current task. The optional first parameter names
// a task file to open; "-" starts with an empty task. "--help" and "--version" answer without
// opening a window.

#include <cstdio>
#include <cstring>

#include <QApplication>

#include "editor/app_dirs.h"
#include "ui/app_settings.h"
#include "ui/qt_russian.h"
#include "ui/zrk_form.h"

namespace {

const char* const Usage =
    "Использование: zrk [ФАЙЛ.zrk | -]\n"
    "Программа для составления, игры и решения задач с передвижными фигурами.\n"
    "\n"
    "  ФАЙЛ.zrk    открыть задачу из файла\n"
    "  -           начать с пустой задачи\n"
    "  без параметров открывается задача, сохранённая при последнем выходе\n"
    "  --help      показать эту справку\n"
    "  --version   показать версию программы\n";

// Answers "--help" and "--version" on standard output; false when neither was given.
bool AnswerInfoOption(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(Usage, stdout);
      return true;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("zrk %s\n", ZRK_VERSION);
      return true;
    }
  }
  return false;
}

} // namespace

int main(int argc, char** argv) {
  if (AnswerInfoOption(argc, argv)) return 0;
  QApplication app(argc, argv);
  QApplication::setApplicationName("ZRK");
  QApplication::setApplicationVersion(ZRK_VERSION);
  QGuiApplication::setDesktopFileName("org.zrk.ZRK");
  zrk::ApplyDesignFont();
  zrk::InstallQtTranslations();
  const zrk::TAppPaths paths = zrk::TAppPaths::Locate(QApplication::applicationDirPath());

  std::vector<std::string> args;
  for (const QString& a : app.arguments().mid(1)) args.push_back(a.toStdString());
  QStringList start;
  for (const std::string& a : zrk::StartArguments(args, paths.SampleLibrary.toStdString(), paths.CurrentPath.toStdString()))
    start << QString::fromStdString(a);

  zrk::TZRKForm ZRKForm(paths, start);
  ZRKForm.show();
  return app.exec();
}
