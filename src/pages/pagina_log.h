#pragma once

#include <QString>
#include <QStringList>

#include "shell/operation_page.h"

class FixedPitchMemo;
class LabelledEdit;
class QPushButton;

// The device's log: whole ("Extrair Logs") or reduced to its last SuperLog block ("SuperLog"),
// shown in a fixed-pitch memo that can be saved to a text file.
class PaginaLog : public OperationPage {
    Q_OBJECT
public:
    enum Modo { LogInteiro = 1, SuperLog = 2 };

    PaginaLog(PageHost& host, QWidget* parent = nullptr);

    void botaoEsquerdo(const QString& botao) override;

    void BitLogsClick();
    void BitSuperLogClick();
    // The extraction with the code taken at the prompt, shown in the page's mode.
    void BtnLogsClick();
    // "...": chooses the file to save to.
    void BtnLog1Click();
    // "Salvar": writes the memo to that file.
    void BtnLog2Click();

    Modo modo() const { return m_modo; }
    // The prompt's code the page keeps for "BtnLogs"; empty once the device refused it.
    const QString& codigo() const { return m_codigo; }

    LabelledEdit* EdtCodAtiv5;
    QPushButton* BtnLogs;
    FixedPitchMemo* MemoLogs;
    LabelledEdit* EdtLogs;
    QPushButton* BtnLog1;
    QPushButton* BtnLog2;

private:
    void abre(Modo modo);
    void mostraLog(const QStringList& linhas);

    Modo m_modo = LogInteiro;
    QString m_codigo;  // the prompt's code, read again by "BtnLogs"; forgotten when the device refuses it
};
