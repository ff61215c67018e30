// The reference of the start-up benchmark: the least a Qt widget program does to show a
// 240 × 320 window and have it painted (grabbed into a PNG file), then end.
#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(240, 320);
  window.show();
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/dev/null");
  QTimer::singleShot(0, [&] {
    window.grab().save(out, "PNG");
    app.quit();
  });
  return app.exec();
}
