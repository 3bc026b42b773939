// Preloaded into a Qt Widgets program (LD_PRELOAD), it writes the wall-clock time in microseconds of each
// frame the program hands to the window system, one a line, to the file named by VITRIX_RELOGIO_QUADROS.
// The same measure on X and on Wayland, taken where Qt Widgets flushes its backing store, without
// screenshots or polling that would slow the start it times.
#include <QBackingStore>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

using Descarga = void (*)(QBackingStore*, const QRegion&, QWindow*, const QPoint&);

int Registro()
{
    static const int arquivo = [] {
        const char* caminho = std::getenv("VITRIX_RELOGIO_QUADROS");
        return caminho ? ::open(caminho, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    return arquivo;
}

} // namespace

void QBackingStore::flush(const QRegion& regiao, QWindow* janela, const QPoint& deslocamento)
{
    static const auto original = reinterpret_cast<Descarga>(
        dlsym(RTLD_NEXT, "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint"));
    original(this, regiao, janela, deslocamento);
    if (Registro() < 0)
        return;
    const auto agora = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    char linha[32];
    const int tamanho = std::snprintf(linha, sizeof linha, "%lld\n", static_cast<long long>(agora.count()));
    if (::write(Registro(), linha, size_t(tamanho)) < 0)
        return;
}
