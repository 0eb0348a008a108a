#pragma once

#include <optional>

#include "operations/consulta_status.h"
#include "shell/operation_page.h"

class FixedPitchMemo;
class LabelledEdit;
class QPushButton;

// The device's operational status, in the SAT layout ("Status Operacional") or in the extended MFE
// layout ("Status Operacional MFE"), listed one field per line in a fixed-pitch memo.
class PaginaStatus : public OperationPage {
    Q_OBJECT
public:
    PaginaStatus(PageHost& host, QWidget* parent = nullptr);

    void botaoEsquerdo(const QString& botao) override;

    // "Status Operacional": asks for the code, shows the page and lists the SAT layout.
    void BitBtnStatusClick();
    // The SAT-layout query with the code taken at the prompt. It goes without the access check, so
    // that it also works in a start where no access mode has been chosen.
    void BtnStatusClick();
    // "Status Operacional MFE": the whole sequence of the MFE layout.
    void BitBtnStatusMFEClick();

    // The prompt's code the page keeps for "BtnStatus"; empty once the device refused it.
    const QString& codigo() const { return m_codigo; }

    LabelledEdit* EdtCodAtiv4;
    QPushButton* BtnStatus;
    FixedPitchMemo* MemoStatus;

private:
    // The prompt's code (shown in the hidden field) as the operation takes it; nothing, and the
    // refusal's message shown, when the operation refuses it.
    std::optional<consulta_status::Entrada> entradaDoPrompt();

    QString m_codigo;  // the prompt's code, read again by "BtnStatus"; forgotten when the device refuses it
    void mostra(consulta_status::Leiaute leiaute, const Resposta& resposta);
};
