#pragma once

#include <QString>
#include <optional>

#include "shell/operation_page.h"

class LabelledEdit;
class MaskedEdit;
class NoticeMemo;
class QComboBox;
class QPushButton;
class RadioGroup;
class Resposta;

// What the activation shows for a response: the fixed success text for 04000, the access mode's
// communication-failure text when the device is busy or did not answer, else the device's own
// message; nothing for a response that ends before its message.
std::optional<QString> mensagemAtivacao(const Resposta& resposta, const QString& msgFalhaComunicacao);
// The IBGE code of the state at an index of the state list; nothing outside the list.
std::optional<int> codigoUfDoIndice(int indice);

// Activation of a new device with the tax authority.
class PaginaAtivacao : public OperationPage {
    Q_OBJECT
public:
    PaginaAtivacao(PageHost& host, QWidget* parent = nullptr);

    void botaoEsquerdo(const QString& botao) override;
    void aoMostrar() override;

    // The action of "&Ativar".
    void BitAtivaSATClick();

    LabelledEdit* EdtCodAtiv2;
    LabelledEdit* EdtCodAtiv2Conf;
    RadioGroup* rgTipoCert;
    MaskedEdit* EdtCNPJContrib;
    QComboBox* cbo;  // the state list, in the order of TabelaUF
    QPushButton* BtnAtivar;
    NoticeMemo* Memo3;

private:
    void rgTipoCertClick();
    void esvaziaCodigos();
};
