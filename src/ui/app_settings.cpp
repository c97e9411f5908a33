#include "ui/app_settings.h"

#include "editor/app_dirs.h"

#include <algorithm>
#include <filesystem>

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>

namespace zrk {

namespace {

QString WithSlash(QString dir) {
  dir = QDir::fromNativeSeparators(dir);
  if (!dir.endsWith('/')) dir += '/';
  return dir;
}

const char* const PlacementKey = "WinPosition";

constexpr int PlacementLimit = 1 << 20;

QString FromPath(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// The data folder of an installed program, as seen from the folder of its binary.
#ifndef ZRK_DATA_FROM_BIN
#define ZRK_DATA_FROM_BIN "../share/zrk"
#endif

} // namespace

TAppPaths TAppPaths::InFolder(const QString& exeDir, const QString& dataDir) {
  TAppPaths p;
  p.ExeDir = WithSlash(exeDir);
  const QString data = WithSlash(dataDir);
  p.IniPath = data + SettingsFileName;
  p.CurrentPath = data + CurrentFileName;
  p.AttrPath = p.ExeDir + AttributesFileName;
  p.DescrPath = p.ExeDir + QString::fromUtf8(DescriptionFileName);
  p.FilesDir = p.ExeDir;
  return p;
}

TAppPaths TAppPaths::Locate(const QString& exeDir) {
  QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  if (config.isEmpty()) config = QDir::homePath() + "/.config/ZRK";
  TAppDirInputs in;
  in.ExeDir = WithSlash(exeDir).toStdString();
  in.InstalledData = QDir::cleanPath(WithSlash(exeDir) + ZRK_DATA_FROM_BIN).toStdString();
  in.ConfigDir = config.toStdString();
  in.HomeDir = QDir::homePath().toStdString();
  in.Writable = FolderWritable;
  const TAppDirs dirs = LocateAppDirs(in);
  QDir().mkpath(FromPath(dirs.SettingsDir));

  TAppPaths p = InFolder(exeDir, FromPath(dirs.SettingsDir));
  p.AttrPath = FromPath(dirs.AttrPath);
  p.DescrPath = FromPath(dirs.DescrPath);
  p.FilesDir = WithSlash(FromPath(dirs.FilesDir));
  p.SampleLibrary = FromPath(dirs.SampleLibrary);
  return p;
}

// The controls are laid out for Tahoma's narrow letters; where it is missing a face of about its
// width stands in, since the wide default sans-serif faces would push the top strip past 1201 pixels.
void ApplyDesignFont() {
  QFont font("Tahoma", 8);
  font.setFamilies({"Tahoma", "DejaVu Sans Condensed"});
  font.setStyleHint(QFont::SansSerif);
  QGuiApplication::setFont(font);
}

QSettings* OpenSettings(const QString& iniPath) { return new QSettings(iniPath, QSettings::IniFormat); }

void SavePlacement(QSettings& ini, const QWidget& w, const QString& section, bool posOnly) {
  const QRect client = w.isMaximized() || w.isMinimized() ? w.normalGeometry() : w.geometry();
  // The frame's left and top edges lie outside the client rectangle.
  const QPoint frameOffset = w.geometry().topLeft() - w.frameGeometry().topLeft();
  const QPoint outer = client.topLeft() - frameOffset;
  QStringList parts{QString::number(outer.y()), QString::number(outer.x())};
  if (!posOnly)
    parts << QString::number(client.width()) << QString::number(client.height())
          << QString::number(w.isMaximized() ? 1 : 0);
  ini.setValue(section + "/" + PlacementKey, parts.join(','));
}

bool LoadPlacement(QSettings& ini, QWidget& w, const QString& section, bool posOnly) {
  const QVariant stored = ini.value(section + "/" + PlacementKey);
  // An unquoted list of numbers reads back as a list of strings.
  const QString text = stored.typeId() == QMetaType::QStringList ? stored.toStringList().join(',') : stored.toString();
  QList<int> n;
  for (const QString& part : text.split(',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int v = part.trimmed().toInt(&ok);
    if (!ok) return false;
    // A hand-edited value may be anything; no sum of two of them may overflow.
    n << std::clamp(v, -PlacementLimit, PlacementLimit);
  }
  const int top = n.value(0), left = n.value(1);
  if (posOnly) {
    if (n.size() < 2) return false;
    w.move(left, top);
    return true;
  }
  if (n.size() < 5) return false;
  const int width = n[2], height = n[3];
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect desk = screen ? screen->virtualGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
  const bool reachesDesktop = left + width >= desk.left() + 20 && left <= desk.right() - 20 &&
                              top + height >= desk.top() + 20 && top <= desk.bottom() - 20;
  if (!reachesDesktop || width <= 0 || height <= 0) return false;
  w.move(left, top);
  w.resize(width, height);
  if (n[4] == 1) w.setWindowState(w.windowState() | Qt::WindowMaximized);
  return true;
}

} // namespace zrk
