#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

class QVBoxLayout;

// The grey title bar across the top of every page (bold white text).
QLabel* makeTitleBar(const QString& objectName, const QString& caption, QWidget* parent);

// A page of the main window: a title bar on top and a body below it.
class PageFrame : public QWidget {
    Q_OBJECT
public:
    PageFrame(const QString& objectName, const QString& titleObjectName, const QString& title,
              QWidget* parent = nullptr);

    QLabel* titleBar() const { return m_title; }
    QVBoxLayout* body() const { return m_body; }

private:
    QLabel* m_title;
    QVBoxLayout* m_body;
};
