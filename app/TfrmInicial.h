#pragma once

#include "app/Proporcoes.h"
#include "config/Configuracao.h"
#include "lookup/ListaPrecos.h"
#include "metricas/MetricasEstacao.h"
#include "voz/AvisosSonoros.h"

#include <QLocale>
#include <QWidget>
#include <functional>
#include <memory>

class ConexaoBanco;
class ModeloPrecos;
class Consulta;
class Dialogos;
class GradePrecos;
class QuadroLogotipo;
class RotuloEncaixado;
class ReceptorTeclas;
class Temporizador;

// The station's one window: the logo on top; the prompt, the price list and the total below.
class TfrmInicial : public QWidget {
    Q_OBJECT
public:
    explicit TfrmInicial(Dialogos& dialogos, QWidget* pai = nullptr);
    ~TfrmInicial() override;

    bool ConfiguracaoEncontrada() const { return m_ConfiguracaoEncontrada; }
    // Full screen over the whole screen; FormShow runs as the window becomes visible.
    void Exibir();
    // The application activating its main window: runs the OnActivate binding, if any.
    void Ativar();
    // Before the start-up: what makes the voice when Voz or Bip is on, so that it can be recorded.
    void DefinirFabricaLocutor(AvisosSonoros::FabricaLocutor fabrica)
    {
        m_FabricaLocutor = std::move(fabrica);
    }

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    // The window tests read the controls and held state, and drive the handlers, through this one class.
    friend class VisaoJanela;

    void FormCreate();
    void FormResize();
    void FormShow();
    void FormActivate();
    void FormKeyDown(quint16& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift);
    void FormKeyUp(quint16& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift);

    void LerConfiguracao(int& Espera, QString& Logotipo);
    void AbrirConexao();
    void CarregarLogotipo(const QString& caminho);
    void AjustarTela();
    void AjustarColunas();
    void AdicionarLinha(const QString& Produto, qint64 Preco);
    void MostraErro(const QString& LMsg);
    void TimerMensagemTimer();
    void TimerPasseTimer();
    void Apagar();
    void Iniciar();

    // Controls and components, by the names the whole station uses.
    QWidget* PainelSuperior = nullptr;
    QuadroLogotipo* Logotipo = nullptr;
    QWidget* PainelBaixo = nullptr;
    GradePrecos* GridPrecos = nullptr;
    QWidget* PainelTotal = nullptr;
    RotuloEncaixado* LabelTotal = nullptr;
    RotuloEncaixado* LabelPasseProduto = nullptr;
    Temporizador* TimerPasse = nullptr;
    Temporizador* TimerMensagem = nullptr;
    std::unique_ptr<ConexaoBanco> Conexao;
    std::unique_ptr<Consulta> qryTmp;
    std::unique_ptr<Consulta> qryEst1;

    // The activation binding; FormActivate empties it so that it runs once.
    std::function<void()> OnActivate;

    // Held state of the run.
    QString PastaConfiguracao;
    Configuracao m_Configuracao; // as read at the first activation, the password included
    QString CodigoDigitado;
    const ListaPrecos& Linhas() const;
    qint64 TotalGeral() const;

    bool PainelBaixoPreenche() const { return m_PainelBaixoPreenche; }
    float AlturaPainelBaixo() const { return m_AlturaPainelBaixo; }
    QColor CorRotulo() const;
    void DefinirMoeda(const EscritaMoeda& moeda) { m_Moeda = moeda; }

    void MontarControles();
    void MontarPainelBaixo();
    void CompletarCodigo();
    void ProdutoEncontrado(const QString& produto, qint64 preco);
    void ConfigurarLogotipo();
    QSize TamanhoDaTela() const;
    void RemoverAreaLogotipo();
    void AlinharPainelBaixo(bool preencher);
    void DefinirCorRotulo(QRgb cor);
    void SairTelaCheia();

    Dialogos& m_Dialogos;
    ReceptorTeclas* m_Teclas = nullptr;
    ModeloPrecos* m_Modelo = nullptr;
    EscritaMoeda m_Moeda;
    bool m_ConfiguracaoEncontrada = false;
    bool m_PainelBaixoPreenche = false;
    float m_AlturaPainelBaixo = 0.0f;
    AvisosSonoros::FabricaLocutor m_FabricaLocutor = AvisosSonoros::FabricaPadrao();
    AvisosSonoros m_Avisos;
    MetricasEstacao m_Metricas;
};

// Start-up after creation: show full screen, then the first activation. An error leaving it is
// fatal: the "Application Error" box, and false (the caller ends with exit code 1).
bool MostrarEAtivar(TfrmInicial& janela, Dialogos& dialogos);
