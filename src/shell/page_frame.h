#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

// The grey title bar across the top of every page (bold white text).
QLabel* makeTitleBar(const QString& objectName, const QString& caption, QWidget* parent);

// A page of the main window: a title bar on top and a body below it. Where the window is smaller
// than the body (the small screens of checkout terminals), the body scrolls under the title bar
// instead of being cut off; where there is room it looks and lays out as a plain body.
class PageFrame : public QWidget {
    Q_OBJECT
public:
    PageFrame(const QString& objectName, const QString& titleObjectName, const QString& title,
              QWidget* parent = nullptr);

    QLabel* titleBar() const { return m_title; }
    QVBoxLayout* body() const { return m_body; }
    QScrollArea* bodyScroll() const { return m_scroll; }

private:
    QLabel* m_title;
    QScrollArea* m_scroll;
    QVBoxLayout* m_body;
};
