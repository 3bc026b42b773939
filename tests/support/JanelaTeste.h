#pragma once

#include "app/TfrmInicial.h"
#include "tests/support/DialogosRoteirizados.h"
#include "tests/support/GravadorConsultas.h"
#include "tests/support/LojaTeste.h"
#include "tests/support/PastaConfiguracaoTeste.h"
#include "tests/support/VisaoJanela.h"

#include <QVariant>
#include <memory>

// The station's window over a SQLite store and a configuration folder of its own, with its dialogs
// answered by the test.
class JanelaTeste {
public:
    struct ProdutoTeste {
        QString Codigo;
        QVariant Produto; // null for NULL
        QVariant Preco; // decimal text, or null for NULL
    };
    struct UsuarioTeste {
        QString Senha;
        QVariant Nivel;
    };

    JanelaTeste();
    ~JanelaTeste();

    // Fills the store with these rows; logotipos are (ident, bytes or null) rows of tabarquivos.
    void CriarLoja(const QList<ProdutoTeste>& produtos, const QList<UsuarioTeste>& usuarios = {},
        const QList<std::pair<QString, QVariant>>& logotipos = {});
    // velmor.ini naming the test store, with the given lines added to section Vitrix.
    void Configurar(const QByteArray& linhasVitrix = {});
    // The same, but the stored connection that velmor.ini names is made of these name=value lines.
    void Configurar(const QStringList& parametrosConexao, const QByteArray& linhasVitrix = {});
    // Creates the window without starting it; Iniciar creates it first when this was not called.
    void Criar();
    // Creates the window and runs its start-up; false when it ended with a fatal error.
    bool Iniciar();

    // One key pressed and released where the window takes its keys.
    void Tecla(Qt::Key tecla, const QString& texto = {}, Qt::KeyboardModifiers modificadores = {});
    // A scanner: each character of the code, then Enter.
    void Escanear(const QString& codigo);

    QString CaminhoLoja() const;
    VisaoJanela& operator*() { return *m_Visao; }
    VisaoJanela* operator->() { return m_Visao.get(); }

    PastaConfiguracaoTeste Pasta;
    LojaTeste Loja;
    // Every statement the window sends to the store.
    GravadorConsultas Consultas;
    DialogosRoteirizados Dialogos;
    std::unique_ptr<TfrmInicial> Janela;

private:
    std::unique_ptr<VisaoJanela> m_Visao;
};
