// The yardstick of the start-up benchmark: the barest full-screen Qt Widgets window, nothing drawn on it.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication aplicacao(argc, argv);
    QWidget janela;
    janela.setWindowTitle(QStringLiteral("Janela nua"));
    // As the station does: with no window manager (a bare X server) the full-screen state alone leaves the
    // window at its default size, a quarter of the screen's pixels.
    if (QScreen* tela = janela.screen())
        janela.setGeometry(tela->geometry());
    janela.showFullScreen();
    return aplicacao.exec();
}
