#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setObjectName("Mainform");
    window.setWindowTitle("Corvane Trader");
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
