#pragma once

#include <QStackedWidget>

// The stack of pages. It asks for at least the room the pages were measured to need, so that the
// window can open at its full size while most pages are still to be built.
class PageStack : public QStackedWidget {
public:
    explicit PageStack(QWidget* parent = nullptr) : QStackedWidget(parent) {}

    void setRoom(QSize room) {
        m_room = room;
        updateGeometry();
    }
    QSize room() const { return m_room; }
    // What the pages built so far ask for.
    QSize pagesHint() const { return QStackedWidget::sizeHint(); }
    QSize sizeHint() const override { return pagesHint().expandedTo(m_room); }

private:
    QSize m_room;
};
