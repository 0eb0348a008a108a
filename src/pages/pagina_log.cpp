#include "pages/pagina_log.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/codigo_ativacao.h"
#include "core/conteudo_resposta.h"
#include "core/log_listing.h"
#include "core/memo_file.h"
#include "core/resposta.h"
#include "core/tabela_resultados.h"
#include "device/device_request.h"
#include "shell/call_sequence.h"
#include "shell/fixed_pitch_memo.h"
#include "shell/labelled_edit.h"
#include "shell/page_host.h"
#include "shell/prompter.h"
#include "shell/shared_state.h"

namespace {

const TabelaResultados kResultados{
    {"15001", "Código de Ativação inválido"},
    {"15099", "Erro desconhecido"},
};

QPushButton* botao(const char* nome, const QString& texto, QWidget* parent) {
    auto* b = new QPushButton(texto, parent);
    b->setObjectName(QLatin1String(nome));
    return b;
}

}  // namespace

PaginaLog::PaginaLog(PageHost& host, QWidget* parent)
    : OperationPage(host, QStringLiteral("TabLog"), QStringLiteral("Panel11"),
                    QStringLiteral("EXTRAÇÃO DOS LOGS"), parent) {
    EdtCodAtiv5 = LabelledEdit::codigo(QStringLiteral("EdtCodAtiv5"), QString(), this);
    EdtCodAtiv5->setVisible(false);
    BtnLogs = botao("BtnLogs", QStringLiteral("Extrair Logs"), this);
    BtnLogs->hide();
    connect(BtnLogs, &QPushButton::clicked, this, &PaginaLog::BtnLogsClick);
    MemoLogs = new FixedPitchMemo(QStringLiteral("MemoLogs"), this);

    EdtLogs = new LabelledEdit(QStringLiteral("EdtLogs"), QStringLiteral("Salvar em:"), this);
    BtnLog1 = botao("BtnLog1", QStringLiteral("..."), this);
    BtnLog2 = botao("BtnLog2", QStringLiteral("Salvar"), this);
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
    host().state().CodigoValidado.clear();
    MemoLogs->clear();
    host().mostrastatus(QString());
    const bool confirmado = host().pedeCodigoAtivacao().has_value();
    host().showPage(PagLog);
    m_modo = modo;
    titleBar()->setText(modo == LogInteiro ? QStringLiteral("EXTRAÇÃO DOS LOGS")
                                           : QStringLiteral("SuperLog KODRA"));
    if (confirmado) BtnLogsClick();
}

void PaginaLog::BtnLogsClick() {
    EdtCodAtiv5->setText(host().state().CodigoValidado);
    const QString codigo = trimCode(EdtCodAtiv5->text());
    if (codigoCurto(codigo)) {
        host().prompter().showMessage(msgCodigoCurto());
        return;
    }
    MemoLogs->clear();
    host().calls().run(mfe::extrairLogs(codigo), {}, [this](const Resposta& resposta) {
        if (const auto msg = kResultados.mensagem(resposta, host().state().MsgFalhaComunicacao)) {
            host().prompter().showMessage(*msg);
            host().state().CodigoValidado.clear();
        } else if (resposta.codigoIgual("15000")) {
            const auto campo = resposta.campo(5);
            if (!campo) return;
            if (const auto log = decodificaLog(*campo))
                mostraLog(*log);
            else
                host().prompter().showMessage(msgConteudoNaoDecodificado());
        }
    });
}

void PaginaLog::mostraLog(const QByteArray& log) {
    if (m_modo == SuperLog) {
        MemoLogs->hide();
        MemoLogs->setLines(linhasDoSuperLog(log));
        MemoLogs->show();
        return;
    }
    MemoLogs->setLines(linhasDoLog(log));
    // The closing line in view.
    MemoLogs->moveCursor(QTextCursor::End);
    MemoLogs->moveCursor(QTextCursor::StartOfLine);
    MemoLogs->verticalScrollBar()->setValue(MemoLogs->verticalScrollBar()->maximum());
}

void PaginaLog::BtnLog1Click() {
    const QString path = host().prompter().saveFileName(QStringLiteral("Salvar como"), QString(), QString());
    if (path.isEmpty()) return;
    EdtLogs->clear();
    EdtLogs->setText(path);
}

void PaginaLog::BtnLog2Click() {
    const QString path = EdtLogs->text();
    if (path.isEmpty()) {
        host().prompter().showMessage(QStringLiteral("O nome do arquivo não foi especificado"));
        BtnLog1->setFocus();
        return;
    }
    // Every line whole, also one the memo shows shortened.
    if (gravaMemo(path, MemoLogs->lines()))
        host().prompter().showMessage(QStringLiteral("Arquivo ") + path +
                                      QStringLiteral(" salvo com sucesso"));
    else
        host().prompter().showMessage(QStringLiteral("Erro ao tentar salvar o arquivo: ") + path);
}
