// The yardstick of the start-up benchmark: the barest full-screen Qt Widgets window, nothing drawn on it.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication aplicacao(argc, argv);
    QWidget janela;
    janela.setWindowTitle(QStringLiteral("Janela nua"));
    janela.showFullScreen();
    return aplicacao.exec();
}
