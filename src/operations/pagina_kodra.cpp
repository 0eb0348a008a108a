/*
 * Builds the main page and runs the device query behind its button and the window's BtnPrincipal.
 * A click shows the page and runs ConsultarSAT through the window's call sequence. It then reads
 * the result code from the shared Retorno and colours both the status label and BtnPrincipal.
 * MostraMSefaz then gets the same parsed fields.
 */
#include "operations/pagina_kodra.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/call_sequence.h"
#include "shell/fativacao.h"
#include "shell/prompter.h"

namespace {

// Each status label is created hidden; only its text colour and object name are set here.
QLabel* statusLabel(const char* name, const char* color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(color)));
    label->hide();
    return label;
}

}  // namespace

PaginaKodra::PaginaKodra(TFAtivacao& window, QWidget* parent)
    : PageFrame(QStringLiteral("TabKodra"), QStringLiteral("Panel7"), QStringLiteral("MFE KODRA"), parent),
      m_window(window) {
    // WA_StyledBackground lets the style sheet paint the silver background on this QWidget
    // subclass; the selector matches the class by its name.
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("PaginaKodra { background: silver; }"));
    setAttribute(Qt::WA_StyledBackground, true);

    auto* status = new QLabel(QStringLiteral("Status:"), this);
    lbloperante = new QLabel(this);
    lbloperante->setObjectName(QStringLiteral("lbloperante"));
    QFont bold = lbloperante->font();
    bold.setBold(true);
    bold.setPixelSize(20);
    lbloperante->setFont(bold);
    // Stays hidden until a query completes, because BtnPrincipalClick shows it only after run
    // succeeds.
    lbloperante->hide();
    BitBtn6 = new QPushButton(QStringLiteral("Consultar MFE"), this);
    BitBtn6->setObjectName(QStringLiteral("BitBtn6"));
    // Consultar MFE runs the same query as the window's BtnPrincipal.
    connect(BitBtn6, &QPushButton::clicked, this, &PaginaKodra::BtnPrincipalClick);

    LblDllMfe = statusLabel("LblDllMfe", "blue", this);
    LblDllIntegrador = statusLabel("LblDllIntegrador", "blue", this);
    LblErroDll = statusLabel("LblErroDll", "red", this);
    LblXmlIntegrador = statusLabel("LblXmlIntegrador", "blue", this);

    Panel13 = new QWidget(this);
    Panel13->setObjectName(QStringLiteral("Panel13"));
    lblEmpresa = new QLabel(Panel13);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    lblVersaoDLL = new QLabel(QStringLiteral("Versão da DLL:"), Panel13);
    lblVersaoDLL->setObjectName(QStringLiteral("lblVersaoDLL"));
    lblVersaoDLL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* bottom = new QHBoxLayout(Panel13);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(lblEmpresa);
    bottom->addStretch(1);
    bottom->addWidget(lblVersaoDLL);

    body()->addWidget(status);
    body()->addWidget(lbloperante);
    body()->addSpacing(12);
    body()->addWidget(BitBtn6, 0, Qt::AlignLeft);
    body()->addStretch(1);
    for (QLabel* label : {LblDllMfe, LblDllIntegrador, LblErroDll, LblXmlIntegrador})
        body()->addWidget(label);
    body()->addWidget(Panel13);
}

void PaginaKodra::mostraSituacao(bool emOperacao) {
    const QString color = emOperacao ? QStringLiteral("green") : QStringLiteral("red");
    lbloperante->setText(emOperacao ? QStringLiteral("MFE em operação") : QStringLiteral("MFE inoperante"));
    lbloperante->setStyleSheet(QStringLiteral("color: %1;").arg(color));
    // The window's left-column button takes the same colour, so it mirrors the label.
    m_window.BtnPrincipal->setStyleSheet(QStringLiteral("color: %1;").arg(color));
}

void PaginaKodra::BtnPrincipalClick() {
    m_window.showPage(TFAtivacao::PagKodra);
    // When run returns false the method ends here, and the label and colours stay as they were.
    if (!m_window.calls().run(MfeFunction::ConsultarSAT, {})) return;
    lbloperante->show();
    const SharedState& state = m_window.state();
    const CamposRetorno campos(state.Retorno);
    try {
        // Field 1 holds the result code, and only 08000 counts as in operation. For example, 08098
        // paints both red and then shows the communication failure text.
        const QString& codigo = campos.at(1);
        mostraSituacao(codigo == QLatin1String("08000"));
        if (codigo == QLatin1String("08098")) m_window.prompter().showMessage(state.MsgFalhaComunicacao);
    } catch (const CampoAusente&) {
        // No result code: the text is the exchange's or the library's own message.
        mostraSituacao(false);
        m_window.prompter().showMessage(state.Retorno);
    }
    // Runs on both paths, with whatever fields were parsed.
    m_window.calls().MostraMSefaz(campos);
    // The page is shown again and repainted once the messages are done.
    m_window.showPage(TFAtivacao::PagKodra);
    m_window.repaint();
}
