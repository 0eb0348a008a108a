/*
 * Builds the modal SEFAZ message dialog, which has a close button only. One read-only text box
 * fills it with no margin and always shows a vertical scroll bar. The dialog keeps no text of its
 * own: callers fill MemoSefaz before each showing.
 */
#include "shell/fmsefaz.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TFMSefaz::TFMSefaz(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FMSefaz"));
    setWindowTitle(QStringLiteral("MFE_Quiral (Mensagem Sefaz)"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setModal(true);
    MemoSefaz = new QPlainTextEdit(this);
    MemoSefaz->setObjectName(QStringLiteral("MemoSefaz"));
    MemoSefaz->setReadOnly(true);
    MemoSefaz->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MemoSefaz);
    resize(447, 129);
}
