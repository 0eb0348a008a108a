#pragma once

#include <QByteArray>
#include <optional>

#include "shell/fixed_pitch_memo.h"
#include "shell/operation_page.h"

class EnvioPasta;
class LabelledEdit;
class QLineEdit;
class QPushButton;
class Resposta;
struct DocumentoNaResposta;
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
    LabelledEdit* LblCFeFile;
    LabelledEdit* LblCFeDir;
    QPushButton* Button1;
    QPushButton* BitBtn10;
    QPushButton* BitBtn8;
    QPushButton* BtnDir;
    QPushButton* BtnEnviaDir;
    QPushButton* BtnTesteAtivacao;
    QPushButton* BtnTesteProducao;
    QPushButton* BtnNaveg;
    QPushButton* BitBtn7;
    TFFimAFim* FFimAFim;
    // The progress of a folder being sent, a window of its own so that "Parar" answers while the
    // page waits for the device.
    EnvioPasta* PainelEnvio;

private:
    void BtnTesteAtivacaoClick();
    void BtnTesteProducaoClick();
    void BtnNavegClick();
    void BitBtn6Click();  // sale
    void BitBtn8Click();  // cancellation
    void BitBtn7Click();  // session query
    void Button1Click();
    void BtnDirClick();
    void BtnEnviaDirClick();

    void testeFimAFim(bool producao);
    // The production test's signature, from the edit or from the file it names.
    std::optional<QString> assinaturaProducao();
    void leTeste(const Resposta& resposta);
    // A sale or cancellation the device did not carry out: its messages shown, CFe.xml deleted.
    bool recusada(const Resposta& resposta, const DocumentoNaResposta& leitura, const char* sucesso);
    void leVenda(const Resposta& resposta);
    void leCancelamento(const Resposta& resposta);
    void leSessao(const Resposta& resposta);
    // Shows the document lines between separators and keeps the document in CFe.xml.
    bool mostraEGravaDocumento(const QByteArray& documento);
    bool gravaCFe(const QByteArray& bytes);
    // The answer's document field holds no document: said plainly; nothing is kept or offered.
    void conteudoNaoDecodificado();
    // Lines at the end of MemoCFe; a very long line (a CF-e in Base64) is shown shortened.
    void linha(const QString& text);
    void linhas(const QStringList& texts);

    // One sale of a folder; nothing when the folder must stop (no call was made, or the window is
    // closing).
    enum class Envio { Enviado, Recusado, Falhou };
    std::optional<Envio> enviaArquivo(const QString& codigo, const QString& path);
};
