// Preloaded into a Qt Widgets program (LD_PRELOAD), it writes to the file named by VITRIX_RELOGIO_QUADROS,
// one line each, the wall-clock time in microseconds of every frame the program hands to the window system
// ("E <time>", taken where Qt Widgets flushes its backing store) and of the display server having taken it
// ("S <time>"). The second is the answer to a round trip sent right after the frame on the program's own
// connection and awaited on a thread of ours, so the program never waits for it: a display server answers
// in order, so on X the picture is on the screen by then, and on Wayland the compositor holds the buffer.
// The same measure on X and on Wayland, without screenshots or polling that would slow the start it times.
// libxcb is linked (Qt Gui maps it on both platforms); the Wayland client library is looked up in the
// process rather than linked, so that an X run maps only what the program itself loads.
#include <QBackingStore>
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <wayland-client-core.h>
#include <wayland-client-protocol.h>
#include <xcb/xcb.h>

namespace {

int Registro()
{
    static const int arquivo = [] {
        const char* caminho = std::getenv("VITRIX_RELOGIO_QUADROS");
        return caminho ? ::open(caminho, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    return arquivo;
}

void Anotar(char tipo)
{
    const auto agora = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    char linha[40];
    const int tamanho
        = std::snprintf(linha, sizeof linha, "%c %lld\n", tipo, static_cast<long long>(agora.count()));
    // A line lost is a frame not timed; nothing to do about it from inside the program.
    [[maybe_unused]] const ssize_t escritos = ::write(Registro(), linha, size_t(tamanho));
}

// A function of a library the program has already loaded; null when it has not.
template <typename Funcao> Funcao* Carregada(const char* biblioteca, const char* nome)
{
    void* alca = dlopen(biblioteca, RTLD_LAZY | RTLD_NOLOAD);
    return alca ? reinterpret_cast<Funcao*>(dlsym(alca, nome)) : nullptr;
}

void ConfirmarX(xcb_connection_t* conexao)
{
    const xcb_get_input_focus_cookie_t pedido = xcb_get_input_focus(conexao);
    xcb_flush(conexao);
    std::thread([conexao, pedido] {
        std::free(xcb_get_input_focus_reply(conexao, pedido, nullptr));
        Anotar('S');
    }).detach();
}

wl_display* g_DisplayWayland = nullptr;

struct FuncoesWayland {
    decltype(wl_display_create_queue)* CriarFila;
    decltype(wl_proxy_create_wrapper)* CriarInvolucro;
    decltype(wl_proxy_wrapper_destroy)* DestruirInvolucro;
    decltype(wl_proxy_set_queue)* DefinirFila;
    decltype(wl_proxy_get_version)* Versao;
    decltype(wl_proxy_marshal_flags)* Enviar;
    decltype(wl_proxy_add_listener)* Ouvir;
    decltype(wl_proxy_destroy)* DestruirProxy;
    decltype(wl_display_flush)* Descarregar;
    decltype(wl_display_dispatch_queue)* Despachar;
    decltype(wl_event_queue_destroy)* DestruirFila;
    const wl_interface* InterfaceCallback;

    bool Completas() const
    {
        return CriarFila && CriarInvolucro && DestruirInvolucro && DefinirFila && Versao && Enviar && Ouvir
            && DestruirProxy && Descarregar && Despachar && DestruirFila && InterfaceCallback;
    }
};

const FuncoesWayland& Wayland()
{
    static const FuncoesWayland funcoes = [] {
        const char* lib = "libwayland-client.so.0";
        return FuncoesWayland {
            Carregada<decltype(wl_display_create_queue)>(lib, "wl_display_create_queue"),
            Carregada<decltype(wl_proxy_create_wrapper)>(lib, "wl_proxy_create_wrapper"),
            Carregada<decltype(wl_proxy_wrapper_destroy)>(lib, "wl_proxy_wrapper_destroy"),
            Carregada<decltype(wl_proxy_set_queue)>(lib, "wl_proxy_set_queue"),
            Carregada<decltype(wl_proxy_get_version)>(lib, "wl_proxy_get_version"),
            Carregada<decltype(wl_proxy_marshal_flags)>(lib, "wl_proxy_marshal_flags"),
            Carregada<decltype(wl_proxy_add_listener)>(lib, "wl_proxy_add_listener"),
            Carregada<decltype(wl_proxy_destroy)>(lib, "wl_proxy_destroy"),
            Carregada<decltype(wl_display_flush)>(lib, "wl_display_flush"),
            Carregada<decltype(wl_display_dispatch_queue)>(lib, "wl_display_dispatch_queue"),
            Carregada<decltype(wl_event_queue_destroy)>(lib, "wl_event_queue_destroy"),
            Carregada<const wl_interface>(lib, "wl_callback_interface"),
        };
    }();
    return funcoes;
}

struct Sincronia {
    wl_event_queue* Fila = nullptr;
    wl_proxy* Retorno = nullptr;
    bool Respondida = false;
};

void Respondida(void* dados, wl_callback*, uint32_t)
{
    static_cast<Sincronia*>(dados)->Respondida = true;
}

const wl_callback_listener OuvinteSincronia = { Respondida };

// wl_display.sync on a queue of our own, so that Qt's queues never see the answer.
void ConfirmarWayland(wl_display* display)
{
    const FuncoesWayland& wl = Wayland();
    if (!wl.Completas())
        return;
    auto* sincronia = new Sincronia;
    sincronia->Fila = wl.CriarFila(display);
    auto* involucro = static_cast<wl_proxy*>(wl.CriarInvolucro(display));
    wl.DefinirFila(involucro, sincronia->Fila);
    sincronia->Retorno
        = wl.Enviar(involucro, WL_DISPLAY_SYNC, wl.InterfaceCallback, wl.Versao(involucro), 0, nullptr);
    wl.DestruirInvolucro(involucro);
    wl.Ouvir(sincronia->Retorno,
        reinterpret_cast<void (**)(void)>(const_cast<wl_callback_listener*>(&OuvinteSincronia)), sincronia);
    wl.Descarregar(display);
    std::thread([display, sincronia, &wl] {
        while (!sincronia->Respondida && wl.Despachar(display, sincronia->Fila) >= 0) { }
        if (sincronia->Respondida)
            Anotar('S');
        wl.DestruirProxy(sincronia->Retorno);
        wl.DestruirFila(sincronia->Fila);
        delete sincronia;
    }).detach();
}

void ConfirmarNoServidor()
{
    if (auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>())
        ConfirmarX(x->connection());
    else if (g_DisplayWayland)
        ConfirmarWayland(g_DisplayWayland);
}

} // namespace

// Qt's Wayland plug-in connects through here, which is how the display is known.
extern "C" wl_display* wl_display_connect(const char* nome)
{
    static const auto original
        = Carregada<decltype(wl_display_connect)>("libwayland-client.so.0", "wl_display_connect");
    if (!original)
        return nullptr;
    g_DisplayWayland = original(nome);
    return g_DisplayWayland;
}

void QBackingStore::flush(const QRegion& regiao, QWindow* janela, const QPoint& deslocamento)
{
    using Descarga = void (*)(QBackingStore*, const QRegion&, QWindow*, const QPoint&);
    static const auto original = reinterpret_cast<Descarga>(
        dlsym(RTLD_NEXT, "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint"));
    original(this, regiao, janela, deslocamento);
    if (Registro() < 0)
        return;
    Anotar('E');
    ConfirmarNoServidor();
}
