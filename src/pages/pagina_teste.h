#pragma once

#include <QByteArray>

#include "shell/fixed_pitch_memo.h"
#include "shell/operation_page.h"

class EnvioPasta;
class GrupoVendas;
class QLineEdit;
class QPushButton;
class Resposta;
struct DesfechoCFe;
class TFFimAFim;

// End-to-end tests, the session query, and in an administrator start the sale, the cancellation
// and the sending of a whole folder of sales. Results go to MemoCFe; the CF-e the device returns
// is kept in CFe.xml beside the program.
class PaginaTeste : public OperationPage {
    Q_OBJECT
public:
    PaginaTeste(PageHost& host, QWidget* parent = nullptr);
    ~PaginaTeste() override;

    void aoCriarJanela() override;
    void botaoEsquerdo(const QString& botao) override;

    // Shows or hides the administrator controls; the memo is shorter when they are shown.
    void setAdministrador(bool administrador);

    QLineEdit* Edit1;  // session number of the last device call
    FixedPitchMemo* MemoCFe;
    QPushButton* BtnTesteAtivacao;
    QPushButton* BtnTesteProducao;
    QPushButton* BtnNaveg;
    QPushButton* BitBtn7;
    TFFimAFim* FFimAFim;
    // The progress of a folder being sent, a window of its own so that "Parar" answers while the
    // page waits for the device.
    EnvioPasta* PainelEnvio;

private:
    // The administrator's controls: the sale, the cancellation and the folder.
    GrupoVendas* Vendas;

    void BtnTesteAtivacaoClick();
    void BtnTesteProducaoClick();
    void BtnNavegClick();
    void BitBtn6Click();  // "Enviar CFe" (BitBtn10): the sale
    void BitBtn8Click();  // cancellation
    void BitBtn7Click();  // session query
    void Button1Click();
    void BtnDirClick();
    void BtnEnviaDirClick();

    void testeFimAFim(bool producao);
    // Shows what a CF-e operation gave back: memo lines, CFe.xml, messages, "Abrir no Navegador".
    void mostra(const DesfechoCFe& resultado, const Resposta& resposta);
    bool gravaCFe(const QByteArray& bytes);
    // A line at the end of MemoCFe; a very long line (a CF-e in Base64) is shown shortened.
    void linha(const QString& text);
};
