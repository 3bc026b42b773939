#pragma once

#include "app/RotuloEncaixado.h"
#include "app/TfrmInicial.h"

#include <QSqlDatabase>

class GradePrecos;
class QuadroLogotipo;
class Temporizador;

// What the window tests see of the window: its controls and held state by their own names, and the
// handlers they drive directly.
class VisaoJanela {
public:
    explicit VisaoJanela(TfrmInicial& janela);

    TfrmInicial& Janela;
    QWidget*& PainelSuperior;
    QuadroLogotipo*& Logotipo;
    QWidget*& PainelBaixo;
    GradePrecos*& GridPrecos;
    QWidget*& PainelTotal;
    RotuloEncaixado*& LabelTotal;
    RotuloEncaixado*& LabelPasseProduto;
    Temporizador*& TimerPasse;
    Temporizador*& TimerMensagem;
    std::unique_ptr<Consulta>& qryTmp;
    std::unique_ptr<Consulta>& qryEst1;
    QString& CodigoDigitado;

    // The store connection as the window opened it.
    QSqlDatabase Banco() const;
    ConexaoBanco& Conexao() const { return *Janela.Conexao; }
    const ListaPrecos& Linhas() const { return Janela.Linhas(); }
    qint64 TotalGeral() const { return Janela.TotalGeral(); }
    bool PainelBaixoPreenche() const { return Janela.PainelBaixoPreenche(); }
    float AlturaPainelBaixo() const { return Janela.AlturaPainelBaixo(); }
    QColor CorRotulo() const { return Janela.CorRotulo(); }
    // The text the grid shows in a cell, as its model gives it.
    QString GridPrecosGetValue(int ACol, int ARow) const;
    void DefinirMoeda(const EscritaMoeda& moeda) { Janela.DefinirMoeda(moeda); }

    // The clock the key reception reads when an event arrives, for telling held keys without waiting.
    void DefinirRelogioTeclas(std::function<quint64()> relogio);
    void FormKeyUp(quint16& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift);
    void AdicionarLinha(const QString& Produto, qint64 Preco) { Janela.AdicionarLinha(Produto, Preco); }
    void TimerMensagemTimer() { Janela.TimerMensagemTimer(); }
    void Apagar() { Janela.Apagar(); }
};
