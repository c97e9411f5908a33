// Qt's standard dialogs in Russian under any system locale: the file dialog's types, sizes and
// dates, and the message box's buttons.

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include "ui/message_reporter.h"
#include "ui/qt_russian.h"

using namespace zrk;

class TestStandardDialogs : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void messageBoxButtons();
  void fileDialogColumnsInRussian();
  void enterAnswersNoToAQuestion();
};

void TestStandardDialogs::initTestCase() { QVERIFY(InstallQtTranslations()); }

void TestStandardDialogs::messageBoxButtons() {
  QMessageBox box(QMessageBox::Question, "?", "?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  QCOMPARE(box.button(QMessageBox::Yes)->text().remove('&'), QStringLiteral("Да"));
  QCOMPARE(box.button(QMessageBox::No)->text().remove('&'), QStringLiteral("Нет"));
  QCOMPARE(box.button(QMessageBox::Cancel)->text().remove('&'), QStringLiteral("Отмена"));
}

// A folder, a file of no known type and a larger file, seen in the dialog's detail view: no English
// word ("Folder", "unknown", "KiB", "bytes", "Dec") in any column.
void TestStandardDialogs::fileDialogColumnsInRussian() {
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkdir("sub"));
  QFile small(dir.filePath("data.q1"));
  QVERIFY(small.open(QIODevice::WriteOnly));
  small.write(QByteArray("\x01\x02\x7f\x00\xfe", 5));
  small.close();
  QFile large(dir.filePath("large.q2"));
  QVERIFY(large.open(QIODevice::WriteOnly));
  large.write(QByteArray(5000, '\x01'));
  large.close();

  QFileDialog dialog(nullptr, "Открыть", dir.path());
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.show();
  QAbstractProxyModel* model = dialog.proxyModel();
  QVERIFY(model);
  auto* files = qobject_cast<QFileSystemModel*>(model->sourceModel());
  QVERIFY(files);
  const QModelIndex root = model->mapFromSource(files->index(dir.path()));
  QTRY_COMPARE(model->rowCount(root), 3);

  // A Latin word with small letters; a format's own abbreviation ("TGA") is no English text.
  const QRegularExpression latin("[A-Za-z]*[a-z][A-Za-z]*");
  QStringList seen;
  for (int row = 0; row < 3; ++row) {
    const QModelIndex name = model->index(row, 0, root);
    const QString file = name.data().toString();
    for (int column = 1; column < 4; ++column) {
      const QString text = model->index(row, column, root).data().toString();
      seen << file + ": " + text;
      QVERIFY2(!latin.match(text).hasMatch(), qPrintable(file + ": " + text));
    }
    const QDateTime modified = files->lastModified(model->mapToSource(name));
    QCOMPARE(model->index(row, 3, root).data().toString(),
             QLocale(QLocale::Russian).toString(modified, QLocale::ShortFormat));
  }
  QVERIFY2(seen.contains("sub: Папка"), qPrintable(seen.join('\n')));
  QVERIFY2(seen.contains("data.q1: 5 байт"), qPrintable(seen.join('\n')));
  QVERIFY2(seen.contains("large.q2: 4,9 КБ"), qPrintable(seen.join('\n')));
}

// The program's questions all ask whether to give something up; Enter must keep it.
void TestStandardDialogs::enterAnswersNoToAQuestion() {
  QString defaultText;
  QTimer::singleShot(0, [&defaultText] {
    QMessageBox* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
    if (!box) return;
    if (box->defaultButton()) defaultText = box->defaultButton()->text().remove('&');
    QTest::keyClick(box, Qt::Key_Return);
  });
  QVERIFY(!AskYesNo(nullptr, QStringLiteral("Исходная позиция"), QStringLiteral("Ходы будут потеряны!")));
  QCOMPARE(defaultText, QStringLiteral("Нет"));
}

QTEST_MAIN(TestStandardDialogs)
#include "test_standard_dialogs.moc"
