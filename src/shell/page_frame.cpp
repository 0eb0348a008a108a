#include "shell/page_frame.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Asks for the room its body needs at the least, so that the window opens as large as the pages
// need, while it can itself be made as small as the screen requires.
class BodyScroll : public QScrollArea {
public:
    explicit BodyScroll(QWidget* parent) : QScrollArea(parent) {}
    QSize sizeHint() const override {
        const int frame = 2 * frameWidth();
        return widget()->minimumSizeHint() + QSize(frame, frame);
    }
};

}  // namespace

QLabel* makeTitleBar(const QString& objectName, const QString& caption, QWidget* parent) {
    auto* bar = new QLabel(caption, parent);
    bar->setObjectName(objectName);
    bar->setAlignment(Qt::AlignCenter);
    bar->setMinimumHeight(34);
    bar->setAutoFillBackground(true);
    bar->setStyleSheet(QStringLiteral("QLabel#%1 { background: #808080; color: white; font-family: Tahoma; "
                                      "font-weight: bold; font-size: 16px; }")
                           .arg(objectName));
    return bar;
}

PageFrame::PageFrame(const QString& objectName, const QString& titleObjectName, const QString& title,
                     QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_title = makeTitleBar(titleObjectName, title, this);
    layout->addWidget(m_title);

    m_scroll = new BodyScroll(this);
    m_scroll->setObjectName(QStringLiteral("bodyScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    auto* content = new QWidget(m_scroll);
    m_body = new QVBoxLayout(content);
    m_body->setContentsMargins(12, 6, 12, 6);
    m_scroll->setWidget(content);
    // The page's own background shows through.
    m_scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);
}
