#include "shell/fixed_pitch_memo.h"

#include <QFontDatabase>
#include <QTextBlock>

#include "core/memo_text.h"

namespace {

// The whole text of a line the memo shows shortened, kept with its block (and freed with it).
class WholeLine : public QTextBlockUserData {
public:
    explicit WholeLine(QString whole) : text(std::move(whole)) {}
    const QString text;
};

// The texts' lines as the memo shows them, one edit's worth.
struct ShownText {
    explicit ShownText(const QStringList& texts) : whole(memoLines(texts)) {
        for (qsizetype i = 0; i < whole.size(); ++i) {
            if (i > 0) text += u'\n';
            if (whole[i].size() <= kMemoLineLimit) {
                text += whole[i];
                continue;
            }
            shortened.append(i);
            text += shownLine(whole[i]);
        }
    }
    // Puts the whole text of each shortened line beside its block; the lines start at block first.
    void keepWholeLines(QTextDocument* document, int first) const {
        for (qsizetype i : shortened)
            document->findBlockByNumber(first + int(i)).setUserData(new WholeLine(whole[i]));
    }

    QString text;
    QStringList whole;
    QList<qsizetype> shortened;
};

}  // namespace

QFont fonteFixa(int pixelSize) {
    QFont font = QFontDatabase::hasFamily(QStringLiteral("Lucida Console"))
                     ? QFont(QStringLiteral("Lucida Console"))
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(pixelSize);
    return font;
}

FixedPitchMemo::FixedPitchMemo(const QString& objectName, QWidget* parent, int pixelSize)
    : QPlainTextEdit(parent) {
    setObjectName(objectName);
    setReadOnly(true);
    // Nothing to undo in a memo the user cannot edit; the undo history would hold every line again.
    setUndoRedoEnabled(false);
    setFont(fonteFixa(pixelSize));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void FixedPitchMemo::appendLines(const QStringList& texts) {
    if (texts.isEmpty()) return;
    const ShownText shown(texts);
    // A memo holding nothing takes the first line into its one empty block.
    const int first = document()->isEmpty() ? 0 : document()->blockCount();
    appendPlainText(shown.text);
    shown.keepWholeLines(document(), first);
}

void FixedPitchMemo::setLines(const QStringList& texts) {
    const ShownText shown(texts);
    setPlainText(shown.text);
    shown.keepWholeLines(document(), 0);
}

QStringList FixedPitchMemo::lines() const {
    QStringList out;
    if (document()->isEmpty()) return out;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const auto* whole = static_cast<const WholeLine*>(block.userData());
        out.append(whole ? whole->text : block.text());
    }
    return out;
}
