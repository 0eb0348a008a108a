/*
 * Builds a frameless, read-only, unfocusable text box that shows the given lines centred and bold,
 * at a fixed height with no scroll bars, and supplies the notice lines for pages that need an
 * activated device.
 */
#include "shell/notice_memo.h"

#include <QTextBlock>
#include <QTextCursor>

NoticeMemo::NoticeMemo(const QString& objectName, const QStringList& lines, QWidget* parent)
    : QTextEdit(parent) {
    setObjectName(objectName);
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setPlainText(lines.join(QLatin1Char(0x0a)));
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    const int lineHeight = fontMetrics().lineSpacing();
    // One spare line spacing is added beyond the lines: the five lines of avisoMfeAtivado give six
    // spacings.
    setFixedHeight(lineHeight * int(lines.size() + 1));
    viewport()->setAutoFillBackground(false);
}

QStringList avisoMfeAtivado() {
    return {QString(), QStringLiteral("ATENÇÃO:"), QStringLiteral(" "),
            QStringLiteral("ESTA FUNÇÃO DEVE SER UTILIZADA APENAS APÓS O MFE ESTAR ATIVADO. "), QString()};
}
