/*
 * Builds the log page: a hidden code field and extraction button, a fixed-pitch memo for the log
 * and a row to choose a file and save the memo into it. Both left-side entries go through abre,
 * which clears the memo, asks for the activation code, keeps it in m_codigo with the mode and
 * title, and starts BtnLogsClick only when the prompt was confirmed. BtnLogsClick validates the
 * kept code, runs the extraction and, in the callback, reads the answer as the whole log or the
 * SuperLog block, drops the code when the device refused it and puts the masked lines in the memo.
 * The save row writes the memo's lines to the path typed or chosen.
 */
#include "pages/pagina_log.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/mascara_segredos.h"
#include "core/resposta.h"
#include "operations/extracao_log.h"
#include "pages/botao_nomeado.h"
#include "shell/call_sequence.h"
#include "shell/desfecho_na_pagina.h"
#include "shell/fixed_pitch_memo.h"
#include "shell/labelled_edit.h"
#include "shell/page_host.h"
#include "shell/prompter.h"
#include "shell/recusa_na_pagina.h"

PaginaLog::PaginaLog(PageHost& host, QWidget* parent)
    : OperationPage(host, QStringLiteral("TabLog"), QStringLiteral("Panel11"),
                    QStringLiteral("EXTRAÇÃO DOS LOGS"), parent) {
    EdtCodAtiv5 = LabelledEdit::codigo(QStringLiteral("EdtCodAtiv5"), QString(), this);
    // The field and the button stay hidden: the code comes from the prompt, and abre starts the
    // extraction itself.
    EdtCodAtiv5->setVisible(false);
    BtnLogs = botaoNomeado(this, "BtnLogs", QStringLiteral("Extrair Logs"));
    BtnLogs->hide();
    connect(BtnLogs, &QPushButton::clicked, this, &PaginaLog::BtnLogsClick);
    MemoLogs = new FixedPitchMemo(QStringLiteral("MemoLogs"), this);

    EdtLogs = new LabelledEdit(QStringLiteral("EdtLogs"), QStringLiteral("Salvar em:"), this);
    BtnLog1 = botaoNomeado(this, "BtnLog1", QStringLiteral("..."));
    BtnLog2 = botaoNomeado(this, "BtnLog2", QStringLiteral("Salvar"));
    connect(BtnLog1, &QPushButton::clicked, this, &PaginaLog::BtnLog1Click);
    connect(BtnLog2, &QPushButton::clicked, this, &PaginaLog::BtnLog2Click);

    auto* salvar = new QHBoxLayout;
    salvar->addWidget(EdtLogs->box(), 1);
    salvar->addWidget(BtnLog1, 0, Qt::AlignBottom);
    salvar->addWidget(BtnLog2, 0, Qt::AlignBottom);

    body()->addWidget(EdtCodAtiv5->box());
    body()->addWidget(BtnLogs);
    body()->addWidget(MemoLogs, 1);
    body()->addLayout(salvar);
}

// Only "BitSuperLog" opens the SuperLog mode; any other button name opens the whole log.
void PaginaLog::botaoEsquerdo(const QString& botao) {
    if (botao == QLatin1String("BitSuperLog"))
        BitSuperLogClick();
    else
        BitLogsClick();
}

void PaginaLog::BitLogsClick() {
    abre(LogInteiro);
}

void PaginaLog::BitSuperLogClick() {
    abre(SuperLog);
}

void PaginaLog::abre(Modo modo) {
    MemoLogs->clear();
    host().mostrastatus(QString());
    const std::optional<QString> codigo = host().pedeCodigoAtivacao();
    // A cancelled prompt leaves an empty code; the page is still shown and retitled, but nothing
    // is extracted.
    m_codigo = codigo.value_or(QString());
    const bool confirmado = codigo.has_value();
    mostraPagina();
    // mostraLog reads m_modo when the lines are shown, so the display follows the mode of the
    // latest opening.
    m_modo = modo;
    titleBar()->setText(modo == LogInteiro ? QStringLiteral("EXTRAÇÃO DOS LOGS")
                                           : QStringLiteral("SuperLog KODRA"));
    if (confirmado) BtnLogsClick();
}

void PaginaLog::BtnLogsClick() {
    EdtCodAtiv5->setText(m_codigo);  // shown, never read back: the code is the one the prompt gave
    const extracao_log::Entrada entrada{m_codigo};
    // When valida refuses the kept code, only its message is shown: the memo keeps its content and
    // nothing is sent.
    if (const auto recusa = extracao_log::valida(entrada)) {
        host().prompter().showMessage(recusa->mensagem);
        return;
    }
    MemoLogs->clear();
    // The mode is captured by value, so the answer is read in the layout it was asked for even if
    // the page is reopened in the other mode before the callback runs.
    const bool superlog = m_modo == SuperLog;
    host().calls().run(extracao_log::pedido(entrada), {}, [this, superlog](const Resposta& resposta) {
        const QString falha = host().msgFalhaComunicacao();
        const Desfecho d = superlog ? extracao_log::superlog::le(resposta, falha)
                                    : extracao_log::inteiro::le(resposta, falha);
        // Once the device refuses the code, m_codigo is cleared, so a later BtnLogsClick sends an
        // empty code to valida.
        if (d.esqueceCodigo) m_codigo.clear();
        mostraDesfecho(host(), d);
        if (d.linhas) mostraLog(mascara::linhas(*d.linhas));  // also what "Salvar" writes
    });
}

void PaginaLog::mostraLog(const QStringList& linhas) {
    // In SuperLog mode the memo is hidden while its lines are replaced and shown again afterwards,
    // with no scrolling; the whole log instead is scrolled to its end below.
    if (m_modo == SuperLog) {
        MemoLogs->hide();
        MemoLogs->setLines(linhas);
        MemoLogs->show();
        return;
    }
    MemoLogs->setLines(linhas);
    // The closing line in view.
    MemoLogs->moveCursor(QTextCursor::End);
    MemoLogs->moveCursor(QTextCursor::StartOfLine);
    MemoLogs->verticalScrollBar()->setValue(MemoLogs->verticalScrollBar()->maximum());
}

void PaginaLog::BtnLog1Click() {
    // An empty path means the dialog was cancelled; the field keeps its previous text.
    const QString path = host().prompter().saveFileName(QStringLiteral("Salvar como"), QString(), QString());
    if (path.isEmpty()) return;
    EdtLogs->clear();
    EdtLogs->setText(path);
}

void PaginaLog::BtnLog2Click() {
    const QString path = EdtLogs->text();
    // validaGravacao refuses an unusable path; whatever field the refusal names, it points at
    // BtnLog1, the button that chooses the file.
    if (const auto recusa = extracao_log::validaGravacao(path))
        return mostraRecusa(host(), *recusa, [this](extracao_log::CampoGravacao) { return BtnLog1; });
    // Every line whole, also one the memo shows shortened.
    mostraDesfecho(host(), extracao_log::grava(path, MemoLogs->lines()));
}
