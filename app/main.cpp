#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tarvel Rivirized Izeziv"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
