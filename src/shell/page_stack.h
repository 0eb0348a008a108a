#pragma once

#include <QList>
#include <QStackedWidget>

#include "shell/page_row.h"

class OperationPage;
class PageHost;

// The window's pages, one per row and in the rows' order. A page is built at start when its row
// says so (or every page, where no measure of their room is kept), and otherwise the first time it
// is opened, in its own place, which an empty widget holds until then. The stack asks for at least
// the room the pages were measured to need, so that the window opens at its full size while most
// pages are still to be built.
class PageStack : public QStackedWidget {
    Q_OBJECT
public:
    PageStack(PageHost& host, QList<PageRow> rows, QWidget* parent);

    const QList<PageRow>& rows() const { return m_rows; }
    // Builds the pages built at start, or every page with `todas`; the others keep their places.
    void buildStartPages(bool todas);
    // The page at an index; null while it is still to be built, or for an index no row names.
    OperationPage* pagina(int index) const { return m_paginas.value(index); }
    // The page at an index, built now when it has not been yet.
    OperationPage* ensurePage(int index);
    // Makes the page current, built first when needed; its show handler runs when it was not
    // current before.
    void showPage(int index);
    // The page the window opens with: the first one built at start.
    int startPage() const;

    // The window has been created: runs each built page's creation handler, and from now on each
    // page's right after it is built.
    void windowCreated();

    // Takes the room the pages need: the measure kept at `path` for the surroundings they are built
    // in, bounded to the screen's free area, or else (no path, no measure) every page built and
    // measured now, and kept. True when a kept measure was taken. `variante` names what else changes
    // the pages (an administrator's start shows more).
    bool measureRoom(const QString& path, const QString& variante);
    QSize room() const { return m_room; }
    // What the pages built so far ask for.
    QSize pagesHint() const { return QStackedWidget::sizeHint(); }
    QSize sizeHint() const override { return pagesHint().expandedTo(m_room); }

signals:
    // A page was built (at its index); the window wires what it shows for it.
    void pageBuilt(int index, OperationPage* page);
    // A page built later needed more room than was measured; the room has grown and is kept.
    void roomGrown();

private:
    OperationPage* createPage(int index);
    void setRoom(QSize room);
    QString roomKey(const QString& variante) const;

    PageHost& m_host;
    QList<PageRow> m_rows;
    QList<OperationPage*> m_paginas;
    QSize m_room;
    QString m_roomPath;  // where a grown room is kept; empty: nowhere
    QString m_roomKey;
    bool m_windowCreated = false;
};
