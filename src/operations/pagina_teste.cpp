/*
 * Builds the test page: a session-number field kept in step with the host's numSessaoMudou signal,
 * a read-only memo, and file, folder, sale and cancellation controls for administrators only. Once
 * the window exists, aoCriarJanela loads the current session number and applies the command line's
 * administrator flag.
 */
#include "operations/pagina_teste.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "shell/page_host.h"
#include "shell/shared_state.h"

PaginaTeste::PaginaTeste(PageHost& host, QWidget* parent)
    : OperationPage(host, QStringLiteral("TabTeste"), QStringLiteral("Panel4"), QString(), parent) {
    auto* sessionRow = new QHBoxLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The session field is capped at 90 pixels and followed by a stretch, which keeps it at the
    // left of its row.
    Edit1->setMaximumWidth(90);
    sessionRow->addWidget(new QLabel(QStringLiteral("Sessão:"), this));
    sessionRow->addWidget(Edit1);
    sessionRow->addStretch(1);
    body()->addLayout(sessionRow);

    MemoCFe = new QPlainTextEdit(this);
    MemoCFe->setObjectName(QStringLiteral("MemoCFe"));
    MemoCFe->setReadOnly(true);
    body()->addWidget(MemoCFe);

    // Both helpers only create and name children of this page; the layout is done below.
    auto label = [&](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    LblCFeFile = label("LblCFeFile");
    LblCFeDir = label("LblCFeDir");
    Button1 = button("Button1", QStringLiteral("Enviar Venda"));
    BitBtn10 = button("BitBtn10", QStringLiteral("Cancelar Venda"));
    BitBtn8 = button("BitBtn8", QStringLiteral("Arquivo..."));
    BtnDir = button("BtnDir", QStringLiteral("Diretório..."));
    BtnEnviaDir = button("BtnEnviaDir", QStringLiteral("Enviar Diretório"));
    auto* adminRow = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn8, Button1, BitBtn10, BtnDir, BtnEnviaDir})
        adminRow->addWidget(w);
    body()->addWidget(LblCFeFile);
    body()->addWidget(LblCFeDir);
    body()->addLayout(adminRow);
    body()->addStretch(1);
    // Only later changes arrive through the signal; the starting value is set in aoCriarJanela.
    connect(&host.events(), &HostEvents::numSessaoMudou, Edit1, &QLineEdit::setText);
}

void PaginaTeste::aoCriarJanela() {
    Edit1->setText(host().state().NumSessao);
    setAdministrador(host().linhaDeComando().administrador);
}

void PaginaTeste::setAdministrador(bool administrador) {
    // The seven administrator controls share one visibility, and the memo's fixed height follows
    // it: 220 pixels with them shown, 305 without.
    for (QWidget* w : std::initializer_list<QWidget*>{LblCFeFile, LblCFeDir, Button1, BitBtn10, BitBtn8,
                                                      BtnDir, BtnEnviaDir})
        w->setVisible(administrador);
    MemoCFe->setFixedHeight(administrador ? 220 : 305);
}
