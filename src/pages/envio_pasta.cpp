/*
 * Runs a small tool window that stays on top, showing a folder send's progress. comeca resets it
 * for a run of total files and shows it, avanca reports each file as it starts, and termina hides
 * it. "Parar" only sets the flag the sending loop reads through pararPedido between files, and the
 * button stays disabled until the next comeca.
 */
#include "pages/envio_pasta.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

EnvioPasta::EnvioPasta(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("PainelEnvio"));
    setWindowTitle(QStringLiteral("Enviando os XMLs do diretório"));
    LblArquivo = new QLabel(this);
    LblArquivo->setObjectName(QStringLiteral("LblArquivo"));
    Progresso = new QProgressBar(this);
    Progresso->setObjectName(QStringLiteral("Progresso"));
    // Qt puts the value for %v and the maximum for %m, so with total 20 and file 3 the bar reads
    // "3 de 20".
    Progresso->setFormat(QStringLiteral("%v de %m"));
    BtnParar = new QPushButton(QStringLiteral("Parar"), this);
    BtnParar->setObjectName(QStringLiteral("BtnParar"));
    connect(BtnParar, &QPushButton::clicked, this, [this] {
        m_parar = true;
        BtnParar->setEnabled(false);
        BtnParar->setText(QStringLiteral("Parando após este arquivo..."));
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblArquivo);
    layout->addWidget(Progresso);
    layout->addWidget(BtnParar, 0, Qt::AlignRight);
    resize(360, 110);
}

void EnvioPasta::comeca(int total) {
    m_parar = false;
    BtnParar->setEnabled(true);
    BtnParar->setText(QStringLiteral("Parar"));
    Progresso->setRange(0, total);
    Progresso->setValue(0);
    LblArquivo->clear();
    show();
}

void EnvioPasta::avanca(int n, const QString& arquivo) {
    Progresso->setValue(n);
    LblArquivo->setText(arquivo);
}

void EnvioPasta::termina() {
    hide();
}
